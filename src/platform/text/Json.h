#pragma once
// The game's JSON type for stored records: numbers are 32-bit floats like the game's fields, and
// object members keep the order they were written in. Dumps are compact (no spaces, no line
// breaks) and write each float with the shortest digits that read back to the same 32-bit value.
//
// Every document the game reads comes from a file a player or author can edit, so parsing is
// bounded: the JSON library copies, compares and writes values recursively, and a document
// nested tens of thousands deep would exhaust the stack. ParseJsonAs refuses one nested deeper
// than kMaxJsonDepth before the library sees it.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                  std::int64_t, std::uint64_t, float>;

// The deepest nesting of arrays and objects a document may have; the game's documents nest a
// handful of levels.
inline constexpr int kMaxJsonDepth = 64;

// Where `text` first opens an array or object deeper than `maxDepth` (brackets inside strings
// do not count), or nullopt. Exact for well-formed text; on malformed text it may only be
// wrong where the parser refuses the text anyway.
std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int maxDepth = kMaxJsonDepth);

// "line L, column C" of a byte offset, for messages.
std::string JsonTextPosition(std::string_view text, std::size_t offset);

// Compact text of `value`. Invalid UTF-8 in strings is replaced rather than thrown; NaN and
// infinities are written as null (JSON has no spelling for them).
inline std::string DumpJson(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Parses `text` into any of the library's JSON types; on malformed or too deeply nested input
// returns nothing and, when `error` is given, says why.
template <typename BasicJson>
std::optional<BasicJson> ParseJsonAs(std::string_view text, std::string* error = nullptr,
                                     int maxDepth = kMaxJsonDepth) {
    if (std::optional<std::size_t> at = JsonTooDeepAt(text, maxDepth)) {
        if (error)
            *error = "nested deeper than " + std::to_string(maxDepth) + " levels at " +
                     JsonTextPosition(text, *at);
        return std::nullopt;
    }
#if defined(__cpp_exceptions)
    try {
        return BasicJson::parse(text.begin(), text.end());
    } catch (const typename BasicJson::exception& e) {
        if (error)
            *error = e.what();
        return std::nullopt;
    }
#else
    // A source compiled without exceptions (the browser build's main) asks the library not to
    // throw; it then says only that the text is not JSON.
    BasicJson value = BasicJson::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        if (error)
            *error = "not valid JSON";
        return std::nullopt;
    }
    return value;
#endif
}

inline std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr) {
    return ParseJsonAs<Json>(text, error);
}

}  // namespace engine
