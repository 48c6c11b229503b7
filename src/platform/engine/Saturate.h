#pragma once
// Arithmetic that stops at the ends of its type instead of wrapping or, for a float cast to an
// integer, being undefined. For counters and values that come from stored or authored data,
// where a value at the edge of its range must not turn into a negative count or a garbage label.

#include <cmath>
#include <concepts>
#include <limits>

namespace engine {

// `value` truncated toward zero into Int's range: larger values give the largest Int, smaller
// ones the smallest, NaN gives 0.
template <std::integral Int>
Int SaturatingCast(double value) {
    if (std::isnan(value))
        return 0;
    // The bounds as doubles: the upper one rounds up to a power of two for 64-bit types, so
    // "at or above" it is out of range.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    constexpr double beyond = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    if (value <= lowest)
        return std::numeric_limits<Int>::lowest();
    if (value >= beyond)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(value);
}

// a + b, held at the ends of Int's range.
template <std::integral Int>
Int SaturatingAdd(Int a, Int b) {
    Int sum;
    if (!__builtin_add_overflow(a, b, &sum))
        return sum;
    return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::lowest();
}

}  // namespace engine
