/*
 * Fills numbered placeholders in a single left-to-right pass, and writes a day by cutting a
 * ten-character text into parts for that same filling.
 */
#include "lang/LangFormat.h"

#include "lang/AutoLang.h"

namespace game {

std::string LangFormat::Fill(std::string_view format, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(format.size());
    for (size_t i = 0; i < format.size(); ++i) {
        // The size test precedes both look-aheads, keeping them in range. With two values, "{2}"
        // fails the last test and is copied character by character.
        if (format[i] == '{' && i + 2 < format.size() && format[i + 2] == '}' &&
            format[i + 1] >= '0' && format[i + 1] <= '9' &&
            static_cast<size_t>(format[i + 1] - '0') < values.size()) {
            out += values[static_cast<size_t>(format[i + 1] - '0')];
            i += 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string LangFormat::Day(const std::string& day) {
    if (day.size() != 10)
        return {};
    return Fill(AutoLang::getText(LangKeys::MenuDateFormat),
                {day.substr(8, 2), day.substr(5, 2), day.substr(0, 4)});
}

}  // namespace game
