/*
 * Keeps one process-wide list of named meshes, where a mesh's id is its place in the list. Entries
 * are replaced but never removed, so ids stay valid. Replacing a mesh raises its version and
 * clears its taken mark; renderers watch the version and call Take, and whoever reshapes a mesh
 * can wait for Taken.
 */
#include "platform/render/MeshLibrary.h"

#include <glm/geometric.hpp>
#include <vector>

#include "platform/engine/Globals.h"

namespace engine {
namespace {

// The meshes stay registered for the whole process; skipping live updates is a host's setting.
const GlobalState kLiveUpdates(GlobalScope::Process, [] { MeshLibrary::SetLiveUpdates(true); });

struct Entry {
    std::string name;
    MeshData data;
    // Starts at 1, as Version answers 0 for an unknown id.
    uint32_t version = 1;
    MeshBounds bounds;
    bool taken = false;
};

MeshBounds BoundsOf(const MeshData& data) {
    MeshBounds b;
    if (data.vertices.empty())
        return b;
    // Starting from a real vertex keeps the origin out of the box of a mesh that lies away from
    // it.
    b.lo = b.hi = data.vertices.front().position;
    for (const MeshVertex& v : data.vertices) {
        b.lo = glm::min(b.lo, v.position);
        b.hi = glm::max(b.hi, v.position);
    }
    b.centre = (b.lo + b.hi) * 0.5f;
    b.radius = glm::length(b.hi - b.lo) * 0.5f;
    return b;
}

Entry Make(std::string name, MeshData data) {
    Entry e;
    e.name = std::move(name);
    // Read before data is moved away on the next line.
    e.bounds = BoundsOf(data);
    e.data = std::move(data);
    return e;
}

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries = [] {
        std::vector<Entry> e;
        // The order fixes the ids 0, 1 and 2 of the built-in meshes.
        e.push_back(Make("Cube", MeshBuilder::Cube()));
        e.push_back(Make("Tile", MeshBuilder::Tile()));
        e.push_back(Make("Quad", MeshBuilder::Quad()));
        return e;
    }();
    return entries;
}

Entry* At(MeshId id) {
    auto& entries = Entries();
    if (id < 0 || static_cast<size_t>(id) >= entries.size())
        return nullptr;
    return &entries[static_cast<size_t>(id)];
}

}  // namespace

// A new name may make the vector reallocate, so pointers from Get and Bounds must not be kept
// across a call.
MeshId MeshLibrary::Register(const std::string& name, MeshData data) {
    auto& entries = Entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].name == name) {
            entries[i].bounds = BoundsOf(data);
            entries[i].data = std::move(data);
            ++entries[i].version;
            // The new shape has not been drawn yet, so Taken is false until the next Take.
            entries[i].taken = false;
            return static_cast<MeshId>(i);
        }
    entries.push_back(Make(name, std::move(data)));
    return static_cast<MeshId>(entries.size() - 1);
}

const MeshBounds* MeshLibrary::Bounds(MeshId id) {
    const Entry* e = At(id);
    return e ? &e->bounds : nullptr;
}

void MeshLibrary::Take(MeshId id) {
    if (Entry* e = At(id))
        e->taken = true;
}

bool MeshLibrary::Taken(MeshId id) {
    const Entry* e = At(id);
    return e && e->taken;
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
    return &entries[static_cast<size_t>(id)].data;
}

uint32_t MeshLibrary::Version(MeshId id) {
    auto& entries = Entries();
    if (id < 0 || static_cast<size_t>(id) >= entries.size())
        return 0;
    return entries[static_cast<size_t>(id)].version;
}

int MeshLibrary::Count() {
    return static_cast<int>(Entries().size());
}

}  // namespace engine
