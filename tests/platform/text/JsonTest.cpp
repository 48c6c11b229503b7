// The records' JSON type: float numbers that survive a dump unchanged, member order, compact text.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/text/Json.h"

namespace {

using engine::Json;

// DumpJson and ParseJson are tested as a pair: what one writes the other must read back with the
// same float bits and the same member order. Failures come back as an empty result with an
// optional error text, not as exceptions. Nesting is bounded by kMaxJsonDepth, and the bound is
// tested from both sides.
TEST(JsonTest, FloatsReadBackToTheSame32BitValue) {
    const float cases[] = {0.1f,
                           1e-7f,
                           123456.7f,
                           -2.5f,
                           1.0f / 3.0f,
                           16777216.0f,
                           3.0f,
                           0.0f,
                           -0.0f,
                           1e30f,
                           1e-30f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min()};
    for (float f : cases) {
        const std::string text = engine::DumpJson(Json{{"v", f}});
        auto back = engine::ParseJson(text);
        ASSERT_TRUE(back.has_value()) << text;
        const float g = (*back)["v"].get<float>();
        // Comparing bits also catches a lost sign on -0.0f, which == would let pass.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(g), std::bit_cast<std::uint32_t>(f)) << text;
    }
    // Shortest digits, not a widened double's noise.
    EXPECT_EQ(engine::DumpJson(Json(0.1f)), "0.1");
    EXPECT_EQ(engine::DumpJson(Json(123456.7f)), "123456.7");
    // A whole float keeps its ".0"; written as "3" it would be parsed back as an integer.
    EXPECT_EQ(engine::DumpJson(Json(3.0f)), "3.0");
}

TEST(JsonTest, DumpIsCompactAndKeepsMemberOrder) {
    Json j;
    j["$type"] = "BoostItem[]";
    // "zeta" goes in before "alpha" on purpose: a type that sorts its members by name would swap
    // them and fail the comparison below.
    j["zeta"] = 1;
    j["alpha"] = Json::array({true, "x", 2.5f});
    EXPECT_EQ(engine::DumpJson(j), R"({"$type":"BoostItem[]","zeta":1,"alpha":[true,"x",2.5]})");
    auto back = engine::ParseJson(engine::DumpJson(j));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->begin().key(), "$type");
    EXPECT_EQ(engine::DumpJson(*back), engine::DumpJson(j));
}

TEST(JsonTest, BadInputNeverThrows) {
    std::string error;
    EXPECT_FALSE(engine::ParseJson(R"({"a":)", &error).has_value());
    EXPECT_FALSE(error.empty());
    // The error pointer may be left out; empty text is refused like any other invalid text.
    EXPECT_FALSE(engine::ParseJson("").has_value());
    // Non-finite numbers and broken UTF-8 still give valid JSON text.
    EXPECT_EQ(engine::DumpJson(Json(std::nanf(""))), "null");
    // The byte 0xff can never occur in UTF-8, and the library's default dump throws on it. The
    // test asks only that the result parses, not what replaces the byte.
    const std::string dumped = engine::DumpJson(Json(std::string("a\xff")));
    EXPECT_TRUE(engine::ParseJson(dumped).has_value());
}

// Nesting deeper than the bound is refused before the library builds (and later copies or
// dumps, recursively) the value; brackets inside strings do not count.
TEST(JsonTest, DeepNestingIsRefusedWithItsPlace) {
    auto nested = [](int depth, char open, char close) {
        return std::string(static_cast<size_t>(depth), open) +
               std::string(static_cast<size_t>(depth), close);
    };
    EXPECT_TRUE(engine::ParseJson(nested(engine::kMaxJsonDepth, '[', ']')).has_value());
    struct Case {
        const char* name;
        std::string text;
    };
    const Case refused[] = {
        {"arrays one too deep", nested(engine::kMaxJsonDepth + 1, '[', ']')},
        {"arrays 100000 deep", nested(100000, '[', ']')},
        {"objects", "{\"a\":" + std::string(70000, '[') + "\n" + std::string(70000, ']') + "}"},
        {"unclosed", std::string(200000, '{')},
    };
    for (const Case& c : refused) {
        std::string error;
        EXPECT_FALSE(engine::ParseJson(c.text, &error).has_value()) << c.name;
        EXPECT_NE(error.find("nested deeper than 64 levels at line 1, column"), std::string::npos)
            << c.name << ": " << error;
    }
    // Brackets in strings, escaped quotes included, are text.
    const std::string inString = "[\"" + std::string(1000, '[') + "\\\"" + "\"]";
    EXPECT_TRUE(engine::ParseJson(inString).has_value()) << inString.substr(0, 20);
}

}  // namespace
