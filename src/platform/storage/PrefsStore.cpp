/*
 * Builds the typed getters and the full listing on Read and ForEach, which each concrete store
 * supplies. A getter with a fallback calls the one without, which goes through ReadAs, where the
 * stored type is checked. A missing key and a value of another type both come out as nullopt, so
 * the fallback covers both.
 */
#include "platform/storage/PrefsStore.h"

#include "platform/engine/Log.h"

namespace engine {

const char* PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "?";
}

PrefType TypeOf(const PrefValue& value) {
    // Holds only while PrefValue lists its types in PrefType's order: a float has index 1, which
    // is PrefType::Float.
    return static_cast<PrefType>(value.index());
}

std::vector<PrefEntry> PrefsStore::All() const {
    std::vector<PrefEntry> entries;
    ForEach([&](const PrefEntry& e) { entries.push_back(e); });
    return entries;
}

template <typename T>
std::optional<T> PrefsStore::ReadAs(std::string_view key) const {
    std::optional<PrefValue> stored = Read(key);
    if (!stored)
        return std::nullopt;
    // No conversion is tried: after SetInt stores 3, GetFloat with fallback 1.5 returns 1.5.
    if (const T* value = std::get_if<T>(&*stored))
        return *value;
    Log::Warning("Preference \"{}\" holds a {} but was read as {}; treated as missing", key,
                 PrefTypeName(TypeOf(*stored)), PrefTypeName(TypeOf(PrefValue(T{}))));
    return std::nullopt;
}

std::optional<std::int32_t> PrefsStore::GetInt(std::string_view key) const {
    return ReadAs<std::int32_t>(key);
}
std::optional<float> PrefsStore::GetFloat(std::string_view key) const {
    return ReadAs<float>(key);
}
std::optional<std::string> PrefsStore::GetString(std::string_view key) const {
    return ReadAs<std::string>(key);
}

std::int32_t PrefsStore::GetInt(std::string_view key, std::int32_t fallback) const {
    return GetInt(key).value_or(fallback);
}
float PrefsStore::GetFloat(std::string_view key, float fallback) const {
    return GetFloat(key).value_or(fallback);
}
std::string PrefsStore::GetString(std::string_view key, std::string_view fallback) const {
    std::optional<std::string> value = GetString(key);
    return value ? std::move(*value) : std::string(fallback);
}

}  // namespace engine
