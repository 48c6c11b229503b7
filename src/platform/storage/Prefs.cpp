#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <map>

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

// Each test starts on a fresh, empty store; the end of the program closes the database while
// the log still works.
const GlobalState kStore(
    GlobalScope::Process, [] { Prefs::SetStore(nullptr); }, [] { Current().reset(); });

// Float-typed numbers so a stored 0.1f is written as 0.1, not as its double expansion.
using PrefsJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t,
                                       std::uint64_t, float>;

}  // namespace

void Prefs::SetStore(std::unique_ptr<PrefsStore> store) {
    Current() = store ? std::move(store) : std::make_unique<MemoryPrefsStore>();
}

PrefsStore& Prefs::Store() {
    auto& store = Current();
    if (!store)
        store = std::make_unique<MemoryPrefsStore>();
    return *store;
}

bool Prefs::OpenDataDir(const std::string& dir) {
    std::unique_ptr<SqlitePrefsStore> store;
    if (DataPaths::EnsureDirectory(dir))
        store = SqlitePrefsStore::Open(dir + "/" + SqlitePrefsStore::kFileName);
    if (!store) {
        Log::Error("Preferences are kept in memory for this run only: no database in {}", dir);
        SetStore(nullptr);
        return false;
    }
    Log::Info("Preferences: {}", store->path());
    SetStore(std::move(store));
    return true;
}

std::string Prefs::DumpJson() {
    PrefsJson root = PrefsJson::object();
    ForEach([&](const PrefEntry& e) {
        PrefsJson value;
        std::visit([&](const auto& v) { value = v; }, e.value);
        root[e.key] = PrefsJson{{"type", PrefTypeName(e.type())}, {"value", std::move(value)}};
    });
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
