#pragma once
// The key-value preference store: each text key holds one value of one of three types.
// A value is read back with the type it was written with; reading it as another type
// finds nothing (and logs a warning), so a wrong-typed value never turns into garbage.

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

class PrefsStore {
  public:
    virtual ~PrefsStore() = default;

    // True when the key holds a value of any type.
    virtual bool HasKey(std::string_view key) const = 0;
    // Removes the key; nothing happens when it is missing.
    virtual void DeleteKey(std::string_view key) = 0;
    // Removes every key.
    virtual void DeleteAll() = 0;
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

    // Writes the value (replacing one of any type); later reads see it at once.
    void SetInt(std::string_view key, std::int32_t value) { Write(key, PrefValue(value)); }
    void SetFloat(std::string_view key, float value) { Write(key, PrefValue(value)); }
    void SetString(std::string_view key, std::string_view value) {
        Write(key, PrefValue(std::string(value)));
    }

  protected:
    // The stored value of any type, or nullopt when missing.
    virtual std::optional<PrefValue> Read(std::string_view key) const = 0;
    virtual void Write(std::string_view key, PrefValue value) = 0;

  private:
    template <typename T>
    std::optional<T> ReadAs(std::string_view key) const;
};

}  // namespace engine
