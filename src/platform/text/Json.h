#pragma once
// The game's JSON type for stored records: numbers are 32-bit floats like the game's fields, and
// object members keep the order they were written in. Dumps are compact (no spaces, no line
// breaks) and write each float with the shortest digits that read back to the same 32-bit value.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// Compact text of `value`. Invalid UTF-8 in strings is replaced rather than thrown; NaN and
// infinities are written as null (JSON has no spelling for them).
inline std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parses `text`; on malformed input returns nothing and, when `error` is given, says why.
inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
}

}  // namespace engine
