// The stored-record reader accepts exactly the texts the JSON library accepts and reads the same
// values.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/text/Json.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/ParsedJson.h"

namespace {

using engine::ParsedJson;

// The expected verdict is not written in the table. Each text goes both to ParsedJson and to the
// library's own accept, and the two answers must agree. A new case therefore needs only its text,
// and its place in the list has no effect on the result.
TEST(ParsedJsonTest, AcceptsWhatTheLibraryAccepts) {
    const std::string texts[] = {
        "{}",
        "[]",
        " \t\r\n{ \"a\" : [ 1 , 2 ] } \n",
        "0",
        "-0",
        "1.5e+3",
        "1E-2",
        "-12.25",
        "0e1333333330000033",
        "1e-400",
        "1e400",
        "true",
        "false",
        "null",
        R"("plain")",
        R"("esc \" \\ \/ \b \f \n \r \t")",
        R"("\u00e9\u4e2d\ud83d\ude00")",
        "\"Земля 😀\"",
        R"({"a":{"b":{"c":[[],{}]}}})",
        R"({"dup":1,"dup":2})",
        // Rejected:
        "",
        " ",
        "{",
        "}",
        "[1,]",
        "[,1]",
        R"({"a":1,})",
        R"({"a"})",
        R"({"a" 1})",
        R"({a:1})",
        "01",
        "1.",
        ".5",
        "-",
        "+1",
        "1e",
        "1e+",
        "0x10",
        "NaN",
        "Infinity",
        "tru",
        "nul",
        "[1] [2]",
        "{} x",
        "\"open",
        "\"tab\there\"",
        R"("\x")",
        R"("\u12")",
        R"("\ud800")",
        R"("\udc00")",
        R"("\ud800\u0041")",
        "\"\xff\"",
        "\"\xc0\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xe2\x82\"",
        "// note\n{}",
        "{\"a\":1}\x00",
        std::string(200, '['),
        std::string(64, '[') + std::string(64, ']'),
    };
    // PrintToString escapes control and non-ASCII bytes, so a failing text with broken UTF-8 can
    // still be read in the trace. The parser and the error string are made anew for each text, so
    // no earlier message can leak into the check on the error.
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        ParsedJson json;
        std::string error;
        const bool ours = json.Parse(text, &error);
        // The library's double-typed parser: it has no float range to overflow.
        EXPECT_EQ(ours, nlohmann::json::accept(text)) << error;
        // The message is part of the contract: a refusal must fill it and a success must leave it
        // empty.
        EXPECT_EQ(ours, error.empty());
    }
    // Deeper than 64 levels is refused before it can exhaust the stack.
    ParsedJson json;
    // This case stands outside the table because here the two parsers differ: the library has no
    // depth limit and accepts 65 closed arrays, while ParsedJson refuses them. The 64 closed
    // levels in the table are the deepest nesting that must still pass.
    std::string error;
    EXPECT_FALSE(json.Parse(std::string(65, '[') + std::string(65, ']'), &error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos);
}

TEST(ParsedJsonTest, ReadsTheSameValues) {
    // The adjacent raw literals join into one text. The checks below address the lists by index,
    // so a value put in the middle shifts the expectations after it.
    const std::string text =
        R"({"f":[0.1,-0.0,3.4028235e+38,1e-45,1e-50,123456.7,7,1e39],"i":[3,3.0,1e3,-2147483648,)"
        R"(9223372036854775807,9223372036854775808,2.5,"3"],"s":["a\"b","\u00e9\ud83d\ude00",)"
        R"("plain"],"b":[true,false,null],"o":{"x":1,"y":{"z":[]}},"dup":1,"dup":2})";
    ParsedJson json;
    ASSERT_TRUE(json.Parse(text));
    // Only the first four floats are compared with the library. The whole text cannot go through
    // engine::ParseJson, whose float type refuses 1e39 while parsing.
    const engine::Json library = *engine::ParseJson(R"({"f":[0.1,-0.0,3.4028235e+38,1e-45]})");
    const ParsedJson::Value root = json.root();
    ASSERT_TRUE(root.isObject());
    // Both "dup" members count towards the size: f, i, s, b, o and dup twice make 7.
    EXPECT_EQ(root.size(), 7u);

    const ParsedJson::Value f = *root.find("f");
    ASSERT_EQ(f.size(), 8u);
    // The bits are compared rather than the values because -0.0 == 0.0 holds for floats, so a lost
    // sign would go unnoticed.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f.at(i).asFloat()),
                  std::bit_cast<std::uint32_t>(library["f"][i].get<float>()))
            << i;
    EXPECT_EQ(*f.at(4).asFloat(), 0.0f);  // too small for a float: zero
    EXPECT_EQ(*f.at(5).asFloat(), 123456.7f);
    EXPECT_EQ(*f.at(6).asFloat(), 7.0f);
    EXPECT_FALSE(f.at(7).asFloat());  // too large

    const ParsedJson::Value i = *root.find("i");
    // How a number is written does not matter, only whether it is whole and fits 64 bits: 3.0
    // gives 3 and 1e3 gives 1000. The largest int64 must come out exactly, which a detour through
    // double could not do, and one more is refused. So are 2.5 and the string "3".
    const std::optional<std::int64_t> ints[] = {3,
                                                3,
                                                1000,
                                                -2147483648LL,
                                                std::numeric_limits<std::int64_t>::max(),
                                                std::nullopt,
                                                std::nullopt,
                                                std::nullopt};
    // The loop runs to the size of the JSON list, so ints needs one entry for each of its
    // elements, in the same order.
    for (std::size_t n = 0; n < i.size(); ++n)
        EXPECT_EQ(i.at(n).asInteger(), ints[n]) << n;

    const ParsedJson::Value s = *root.find("s");
    EXPECT_EQ(s.at(0).string(), "a\"b");
    EXPECT_EQ(s.at(1).string(), "\xc3\xa9\xf0\x9f\x98\x80");
    EXPECT_TRUE(s.at(2).equals("plain"));
    EXPECT_TRUE(s.at(0).equals("a\"b"));
    EXPECT_EQ(root.find("b")->at(0).boolean(), true);
    EXPECT_EQ(std::string(root.find("b")->at(2).typeName()), "null");

    const ParsedJson::Value o = *root.find("o");
    EXPECT_EQ(*o.find("x")->asInteger(), 1);
    EXPECT_TRUE(o.find("y")->find("z")->isArray());
    EXPECT_FALSE(o.find("w"));
    EXPECT_FALSE(f.find("x"));  // not an object
    // A repeated name: the first one counts.
    EXPECT_EQ(*root.find("dup")->asInteger(), 1);
    // Searching from a cursor finds members in any order.
    std::uint32_t cursor = 0;
    // The cursor ends one past the member found: "i" has index 1, so it becomes 2. "f" at index 0
    // now lies behind it, so the next search has to wrap round to the start. The failed search for
    // "missing" must leave the cursor fit for finding "o" afterwards.
    EXPECT_TRUE(root.find("i", &cursor)->isArray());
    EXPECT_EQ(cursor, 2u);
    EXPECT_TRUE(root.find("f", &cursor)->isArray());
    EXPECT_TRUE(root.find("dup", &cursor));
    EXPECT_FALSE(root.find("missing", &cursor));
    EXPECT_TRUE(root.find("o", &cursor)->isObject());

    int visited = 0;
    // Only direct members are visited: x and y, but not the z inside y.
    o.forEach([&](ParsedJson::Value) { ++visited; });
    EXPECT_EQ(visited, 2);
}

// Every float the writer writes reads back to the same 32 bits: 3000 values spread over the
// whole range by their bit patterns, the neighbours of powers of ten and the extremes.
TEST(ParsedJsonTest, FloatsReadBackBitForBit) {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 std::numeric_limits<float>::max(),
                                 std::numeric_limits<float>::lowest(),
                                 std::numeric_limits<float>::min(),
                                 std::numeric_limits<float>::denorm_min()};
    // The product wraps modulo 2^32, which is well defined for unsigned values, and scatters the
    // bit patterns. Infinities and NaNs are skipped as JSON cannot hold them, so the loop counts
    // the values kept and not the rounds.
    for (std::uint32_t i = 0; values.size() < 2900; ++i) {
        const float f = std::bit_cast<float>(i * 1434161u + 12345u);
        if (std::isfinite(f))
            values.push_back(f);
    }
    // These are 77 powers with two neighbours each, so 154 values. At 1e-38 the neighbours are
    // already subnormal, and at 1e38 both are still finite.
    for (int e = -38; e <= 38; ++e) {
        const float p = std::pow(10.0f, static_cast<float>(e));
        values.push_back(std::nextafter(p, 0.0f));
        values.push_back(std::nextafter(p, std::numeric_limits<float>::infinity()));
    }
    std::string text;
    {
        engine::JsonWriter w(text);
        w.BeginArray();
        for (float f : values)
            w.Float(f);
        w.EndArray();
    }
    ParsedJson json;
    ASSERT_TRUE(json.Parse(text));
    // Equal sizes keep values[i] below within its bounds.
    ASSERT_EQ(json.root().size(), values.size());
    std::size_t i = 0;
    json.root().forEach([&](ParsedJson::Value v) {
        const std::optional<float> f = v.asFloat();
        // ASSERT_TRUE leaves only this call of the lambda, not the test. It also requires the
        // lambda to return void.
        ASSERT_TRUE(f) << i;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(*f), std::bit_cast<std::uint32_t>(values[i])) << i;
        ++i;
    });
}

}  // namespace
