#pragma once
// The key-value preference store: each text key holds one value of one of three types.
// A value is read back with the type it was written with; reading it as another type
// finds nothing (and logs a warning), so a wrong-typed value never turns into garbage.
//
// A write that cannot be made durable (full disk, read-only folder, a lock held by another
// program) is not lost for the run: the store keeps it, later reads see it, the writer is told
// (the setter returns false) and so is SaveHealth, and the store tries again later.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The numbers are stored in the database: never renumber, only add at the end.
enum class PrefType : int { Int = 0, Float = 1, String = 2 };

// "int", "float" or "string".
const char* PrefTypeName(PrefType type);

// The variant's index is the PrefType's number.
using PrefValue = std::variant<std::int32_t, float, std::string>;

PrefType TypeOf(const PrefValue& value);

struct PrefEntry {
    std::string key;
    PrefValue value;
    PrefType type() const { return TypeOf(value); }
};

// One change of a transaction: the key's new value, or none to delete the key.
struct PrefChange {
    PrefChange(std::string_view key, PrefValue value) : key(key), value(std::move(value)) {}
    explicit PrefChange(std::string_view key) : key(key) {}
    std::string key;
    std::optional<PrefValue> value;
};

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes the key; nothing happens when it is missing. Like the setters, returns false when
    // the change is kept for this run only because it could not be stored.
    virtual bool DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual bool DeleteAll() = 0;
    // Makes every change of `changes` as one transaction: whatever ends the program (a kill, a
    // power cut) or fails on the way, either all of them are stored or none is; later reads
    // see them all. A key changed twice ends with its last change. Like the setters, returns
    // false when the changes are kept for this run only because they could not be stored.
    virtual bool Commit(const std::vector<PrefChange>& changes) = 0;
    // Tries at once to store every change kept for this run only; true when none is left.
    virtual bool Flush() { return true; }
    // Number of changes kept for this run only, waiting to be stored.
    virtual std::size_t unsavedChanges() const { return 0; }
    // Calls `visit` for every entry, keys in ascending byte order. The store may be used
    // from inside `visit`.
    virtual void ForEach(const std::function<void(const PrefEntry&)>& visit) const = 0;

    // Every entry, keys in ascending byte order.
    std::vector<PrefEntry> All() const;

    // The value, or nullopt when the key is missing or holds another type.
    std::optional<std::int32_t> GetInt(std::string_view key) const;
    std::optional<float> GetFloat(std::string_view key) const;
    std::optional<std::string> GetString(std::string_view key) const;

    // The value, or `fallback` when the key is missing or holds another type.
    std::int32_t GetInt(std::string_view key, std::int32_t fallback) const;
    float GetFloat(std::string_view key, float fallback) const;
    std::string GetString(std::string_view key, std::string_view fallback) const;

    // The stored value of whatever type, or nullopt when missing (for logs and tools).
    std::optional<PrefValue> GetValue(std::string_view key) const { return Read(key); }

    // Writes the value (replacing one of any type); later reads see it at once. Returns true
    // when it is stored for good, false when it is kept for this run only (see above).
    bool SetInt(std::string_view key, std::int32_t value) { return Write(key, PrefValue(value)); }
    bool SetFloat(std::string_view key, float value) { return Write(key, PrefValue(value)); }
    bool SetString(std::string_view key, std::string_view value) {
        return Write(key, PrefValue(std::string(value)));
    }

  protected:
    // The stored value of any type, or nullopt when missing.
    virtual std::optional<PrefValue> Read(std::string_view key) const = 0;
    virtual bool Write(std::string_view key, PrefValue value) = 0;

  private:
    template <typename T>
    std::optional<T> ReadAs(std::string_view key) const;
};

}  // namespace engine
