// Range-checked number reads: every value a JSON file can hold either fits the 32-bit field
// exactly or is refused; nothing wraps and no double is cast out of range.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"
#include "platform/text/JsonNumbers.h"

namespace {

struct NumberCase {
    const char* text;
    std::optional<std::int32_t> asInt;
    std::optional<float> asFloat;
};

// Both JSON types the game uses: the authored-data one (double numbers) and the records' one
// (float numbers).
template <typename BasicJson>
void CheckCases() {
    const NumberCase cases[] = {
        {"0", 0, 0.0f},
        {"-7", -7, -7.0f},
        {"3.0", 3, 3.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"-2147483648", -2147483647 - 1, -2147483648.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"4294967299", std::nullopt, 4294967299.0f},  // wrapped to 3 by a plain cast
        {"4294967296", std::nullopt, 4294967296.0f},  // wrapped to 0
        {"-2147483649", std::nullopt, -2147483649.0f},
        {"18446744073709551615", std::nullopt, 18446744073709551615.0f},
        {"1e10", std::nullopt, 1e10f},
        {"2.5", std::nullopt, 2.5f},
        {"-0.5", std::nullopt, -0.5f},
        {"\"5\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
        {"[1]", std::nullopt, std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        const auto value = BasicJson::parse(c.text);
        std::string reason;
        EXPECT_EQ(engine::JsonInt32(value, &reason), c.asInt);
        EXPECT_EQ(reason.empty(), c.asInt.has_value()) << reason;
        reason.clear();
        EXPECT_EQ(engine::JsonFloat(value, &reason), c.asFloat);
        EXPECT_EQ(reason.empty(), c.asFloat.has_value()) << reason;
    }
}

TEST(JsonNumbers, WholeNumbersFitOrAreRefused) {
    CheckCases<nlohmann::json>();
    CheckCases<engine::Json>();
}

TEST(JsonNumbers, DoublesBeyondTheFloatRangeAreRefused) {
    // Parsed as doubles by the authored-data type; a cast to float would be undefined.
    for (const char* text : {"1e39", "-1e39", "1e300", "-1.7976931348623157e308"}) {
        std::string reason;
        EXPECT_EQ(engine::JsonFloat(nlohmann::json::parse(text), &reason), std::nullopt) << text;
        EXPECT_EQ(reason,
                  "must be a number a 32-bit float holds (at most about 3.4e38 either way)");
        EXPECT_EQ(engine::JsonInt32(nlohmann::json::parse(text)), std::nullopt) << text;
    }
    // The records' float type refuses such a number while parsing.
    std::string error;
    EXPECT_FALSE(engine::ParseJson("[1e39]", &error).has_value());
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
}

TEST(JsonNumbers, RangesNameTheirBounds) {
    std::string reason;
    EXPECT_EQ(engine::JsonInt32(nlohmann::json(256), &reason, 0, 255), std::nullopt);
    EXPECT_EQ(reason, "must be a whole number from 0 to 255");
    EXPECT_EQ(engine::JsonInt32(nlohmann::json(255), &reason, 0, 255), 255);
    EXPECT_EQ(engine::JsonInt32(nlohmann::json(3u), &reason, 5, 9), std::nullopt);
    EXPECT_EQ(engine::JsonFloat(nlohmann::json(1.5), &reason, 0.0f, 1.0f), std::nullopt);
    EXPECT_EQ(reason, "must be a number from 0 to 1");
    EXPECT_EQ(engine::JsonFloat(nlohmann::json(0.25), &reason, 0.0f, 1.0f), 0.25f);
}

}  // namespace
