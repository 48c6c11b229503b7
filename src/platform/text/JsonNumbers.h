#pragma once
// Range-checked reads of JSON numbers into the game's 32-bit fields. A JSON number may have any
// size: a plain cast of one that does not fit wraps an integer (a price of 4294967296 would
// become 0) and is undefined behaviour for a double. Every read of an authored or stored number
// goes through these instead. They take any of the library's JSON types.
//
// A refusal leaves the value empty and says why in `reason`, in words for the author of the
// file ("must be a whole number from 0 to 2147483647"); the caller adds the file and the field.

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace engine {

// A whole number in [min, max]: an integer, or a number with a zero fraction such as 3.0.
template <typename BasicJson>
std::optional<std::int32_t> JsonInt32(const BasicJson& value, std::string* reason = nullptr,
                                      std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                                      std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
    auto refuse = [&]() -> std::optional<std::int32_t> {
        if (reason)
            *reason =
                "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return std::nullopt;
    };
    if (value.is_number_unsigned()) {
        const auto u = value.template get<std::uint64_t>();
        if (max < 0 || u > static_cast<std::uint64_t>(max))
            return refuse();
        if (static_cast<std::int64_t>(u) < min)  // u <= max, so the cast is exact
            return refuse();
        return static_cast<std::int32_t>(u);
    }
    if (value.is_number_integer()) {
        const auto i = value.template get<std::int64_t>();
        if (i < min || i > max)
            return refuse();
        return static_cast<std::int32_t>(i);
    }
    if (value.is_number_float()) {
        const auto d = value.template get<double>();
        // The comparisons are false for NaN, so it is refused with the infinities.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) || d != std::trunc(d))
            return refuse();
        return static_cast<std::int32_t>(d);
    }
    return refuse();
}

// A finite number in [min, max] that a 32-bit float holds (rounded to the nearest float).
template <typename BasicJson>
std::optional<float> JsonFloat(const BasicJson& value, std::string* reason = nullptr,
                               float min = std::numeric_limits<float>::lowest(),
                               float max = std::numeric_limits<float>::max()) {
    auto refuse = [&]() -> std::optional<float> {
        if (reason) {
            if (min == std::numeric_limits<float>::lowest() &&
                max == std::numeric_limits<float>::max())
                *reason = "must be a number a 32-bit float holds (at most about 3.4e38 either way)";
            else
                *reason = fmt::format("must be a number from {} to {}", min, max);
        }
        return std::nullopt;
    };
    if (!value.is_number())
        return refuse();
    double d;
    if (value.is_number_unsigned())
        d = static_cast<double>(value.template get<std::uint64_t>());
    else if (value.is_number_integer())
        d = static_cast<double>(value.template get<std::int64_t>());
    else
        d = value.template get<double>();
    if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)))
        return refuse();
    return static_cast<float>(d);
}

}  // namespace engine
