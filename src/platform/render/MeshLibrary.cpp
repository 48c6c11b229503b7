/*
 * Keeps the meshes in one process-wide list in which a mesh's index is its id. Entries are neither
 * removed nor reordered, so an id stays valid once it is given out. Replacing a mesh raises its
 * version, which tells users of the id that the data is new.
 */
#include "platform/render/MeshLibrary.h"

#include <vector>

#include "platform/engine/Globals.h"

namespace engine {
namespace {

// The meshes stay registered for the whole process; skipping live updates is a host's setting.
const GlobalState kLiveUpdates(GlobalScope::Process, [] { MeshLibrary::SetLiveUpdates(true); });

struct Entry {
    std::string name;
    MeshData data;
    uint32_t version = 1;
};

std::vector<Entry>& Entries() {
    // Built on the first call, so it is ready even if a static initialiser elsewhere registers a
    // mesh. The order of the three has to match kMeshCube, kMeshTile and kMeshQuad.
    static std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        e.push_back({"Cube", MeshBuilder::Cube(), 1});
        e.push_back({"Tile", MeshBuilder::Tile(), 1});
        e.push_back({"Quad", MeshBuilder::Quad(), 1});
        return e;
    }();
    return entries;
}

}  // namespace

MeshId MeshLibrary::Register(const std::string& name, MeshData data) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) {
            entries[i].data = std::move(data);
            ++entries[i].version;
            return static_cast<MeshId>(i);
        }
    entries.push_back({name, std::move(data), 1});
    return static_cast<MeshId>(entries.size() - 1);
}

MeshId MeshLibrary::Find(const std::string& name) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name)
            return static_cast<MeshId>(i);
    return -1;
}

const MeshData* MeshLibrary::Get(MeshId id) {
    auto& entries = Entries();
    if (id < 0 || static_cast<size_t>(id) >= entries.size())
        return nullptr;
    // This points into the list, which may reallocate when Register adds a new name, so hold on to
    // the id rather than the pointer.
    return &entries[static_cast<size_t>(id)].data;
}

uint32_t MeshLibrary::Version(MeshId id) {
    auto& entries = Entries();
    if (id < 0 || static_cast<size_t>(id) >= entries.size())
        return 0;
    // Versions start at 1, which sets them apart from the 0 of an unknown id.
    return entries[static_cast<size_t>(id)].version;
}

int MeshLibrary::Count() {
    return static_cast<int>(Entries().size());
}

}  // namespace engine
