/*
 * Keeps templates in a map sorted by path and hands out pointers into it, so a path has to be
 * registered before Load can find it.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {
// The templates stay registered for the whole process; the data folder is the host's setting.
const GlobalState kDataDir(GlobalScope::Process, [] { Resources::SetDataDir(CUBEWELL_DATA_DIR); });
}  // namespace

void Resources::Register(const std::string& path, Prefab prefab) {
    if (prefab.name.empty()) {
        auto slash = path.find_last_of('/');
        // The name defaults to the part after the last slash: "Figures/Knight" gives "Knight",
        // while "Box" has no slash and is used whole.
        prefab.name = slash == std::string::npos ? path : path.substr(slash + 1);
    }
    table_[path] = std::move(prefab);
}

const Prefab* Resources::Load(const std::string& path) {
    auto it = table_.find(path);
    if (it == table_.end()) {
        Log::Warning("Resource not found: {}", path);
        return nullptr;
    }
    // Points into the map itself: registering other paths leaves it valid, but Unregister of this
    // path or Clear ends it.
    return &it->second;
}

bool Resources::Has(const std::string& path) {
    return table_.count(path) > 0;
}

std::vector<std::string> Resources::Paths(const std::string& prefix) {
    std::vector<std::string> out;
    for (auto& [path, prefab] : table_)
        if (path.compare(0, prefix.size(), prefix) == 0)
            out.push_back(path);
    return out;
}

void Resources::Clear() {
    table_.clear();
}

}  // namespace engine
