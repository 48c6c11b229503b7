/*
 * Writes a float as text, answering the special values before the general format is used.
 */
#include "lang/NumberText.h"

#include <cmath>
#include <cstdio>

namespace game {

std::string NumberText::General(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0.0f)
        return "0";  // also for -0
    char text[32];
    // At most 13 characters, as in "-1.234568E+07", so the buffer has ample room.
    std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
    return text;
}

}  // namespace game
