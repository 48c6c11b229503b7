#pragma once
// The game's preference store, reached from anywhere. It forwards to the current store:
// a MemoryPrefsStore until OpenDataDir (or SetStore) installs another, so tests need no setup.

#include <memory>

#include "platform/storage/PrefsStore.h"

namespace engine {

class Prefs {
  public:
    // Installs `store`; null installs a fresh, empty MemoryPrefsStore.
    static void SetStore(std::unique_ptr<PrefsStore> store);
    static PrefsStore& Store();

    // Opens `<dir>/prefs.sqlite` (making `dir` when missing) as the store. When no database
    // can be read or made there, logs an error, installs a memory store so the game still
    // runs (it reports to SaveHealth that nothing is saved), and returns false.
    static bool OpenDataDir(const std::string& dir);
    // Tries at once to store the changes kept for this run only; true when none is left.
    static bool Flush() { return Store().Flush(); }

    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static std::optional<std::int32_t> GetInt(std::string_view key) { return Store().GetInt(key); }
    static std::optional<float> GetFloat(std::string_view key) { return Store().GetFloat(key); }
    static std::optional<std::string> GetString(std::string_view key) {
        return Store().GetString(key);
    }
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback) {
        return Store().GetInt(key, fallback);
    }
    static float GetFloat(std::string_view key, float fallback) {
        return Store().GetFloat(key, fallback);
    }
    static std::string GetString(std::string_view key, std::string_view fallback) {
        return Store().GetString(key, fallback);
    }
    static std::optional<PrefValue> GetValue(std::string_view key) { return Store().GetValue(key); }
    // Each returns false when the change is kept for this run only (see PrefsStore).
    static bool SetInt(std::string_view key, std::int32_t value) {
        return Store().SetInt(key, value);
    }
    static bool SetFloat(std::string_view key, float value) { return Store().SetFloat(key, value); }
    static bool SetString(std::string_view key, std::string_view value) {
        return Store().SetString(key, value);
    }
    static bool DeleteKey(std::string_view key) { return Store().DeleteKey(key); }
    // Every change stored together or none (see PrefsStore::Commit).
    static bool Commit(const std::vector<PrefChange>& changes) { return Store().Commit(changes); }
    static bool DeleteAll() { return Store().DeleteAll(); }
    static void ForEach(const std::function<void(const PrefEntry&)>& visit) {
        Store().ForEach(visit);
    }
    static std::vector<PrefEntry> All() { return Store().All(); }

    // The whole store as one JSON object, keys sorted:
    // {"Money": {"type": "float", "value": 12.5}, ...}. Floats are written so they read
    // back to the same 32-bit value, infinities and NaN as the texts "inf", "-inf" and "nan"
    // (JSON has no numbers for them); text that is not valid UTF-8 is written with U+FFFD.
    static std::string DumpJson();
    static std::string DumpJson(const PrefsStore& store);
    // A stored value as text for a log line: 12.5, -inf, "Tower".
    static std::string Describe(const PrefValue& value);
};

}  // namespace engine
