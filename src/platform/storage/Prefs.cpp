#include "platform/storage/Prefs.h"

#include <nlohmann/json.hpp>

#include <cmath>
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
    const std::string path = dir + "/" + SqlitePrefsStore::kFileName;
    // The old store goes first, so a store of the same file never has two connections.
    SetStore(nullptr);
    std::unique_ptr<SqlitePrefsStore> store;
    SqlitePrefsStore::OpenFailure failure{SaveFault::Unavailable, "cannot make the folder " + dir};
    if (DataPaths::EnsureDirectory(dir))
        store = SqlitePrefsStore::Open(path, &failure);
    if (!store) {
        Log::Error("Preferences are kept in memory for this run only: no database in {}", dir);
        Current() = std::make_unique<MemoryPrefsStore>(path, failure.fault, failure.detail);
        return false;
    }
    Log::Info("Preferences: {}{}", store->path(), store->readOnly() ? " (read only)" : "");
    SetStore(std::move(store));
    return true;
}

std::string Prefs::Describe(const PrefValue& value) {
    if (const auto* s = std::get_if<std::string>(&value))
        return PrefsJson(*s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (const auto* f = std::get_if<float>(&value))
        return fmt::format("{}", *f);
    return std::to_string(std::get<std::int32_t>(value));
}

std::string Prefs::DumpJson() {
    return DumpJson(Store());
}

std::string Prefs::DumpJson(const PrefsStore& store) {
    PrefsJson root = PrefsJson::object();
    store.ForEach([&](const PrefEntry& e) {
        PrefsJson value;
        std::visit([&](const auto& v) { value = v; }, e.value);
        if (const auto* f = std::get_if<float>(&e.value); f && !std::isfinite(*f))
            value = Describe(e.value);
        root[e.key] = PrefsJson{{"type", PrefTypeName(e.type())}, {"value", std::move(value)}};
    });
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
