/*
 * Two linear scans over raw JSON text that build no values. One finds the bracket that breaks a
 * nesting limit, so a document can be refused before a recursive parser sees it; the other turns a
 * byte offset into a line and column for the message.
 */
#include "platform/text/Json.h"

namespace engine {

std::optional<std::size_t> JsonTooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                // With maxDepth 2, `[[[` returns offset 2, the third bracket.
                if (++depth > maxDepth)
                    return i;
                break;
            case ']':
            case '}':
                // A stray closer is the parser's to refuse; it must not hide later depth.
                if (depth > 0)
                    --depth;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::string JsonTextPosition(std::string_view text, std::size_t offset) {
    // Columns count bytes, so a two-byte character advances by two. An offset past the end gives
    // the end's position.
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace engine
