// The checked reader of authored files: typed reads with ranges, refusals that name the file and
// the member, and refusals that stay short whatever the file holds.

#include "core/DataReader.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// The message of reading `text` with `read`, or "" when it is read.
std::string Refusal(const std::string& text, const std::function<void(const DataValue&)>& read) {
    std::string error;
    if (DataReader::Read(text, "data/x.json", read, &error))
        return "";
    return error;
}

TEST(DataReader, TypedReadsNameTheFileTheMemberAndTheRange) {
    struct Case {
        const char* text;
        std::function<void(const DataValue&)> read;
        const char* message;  // "" when read
    };
    const Case cases[] = {
        {R"({"a": {"b": [1, 2, "3"]}})",
         [](const DataValue& j) { j.member("a").member("b")[2].Int(); },
         "data/x.json: a.b[2] = \"3\", must be a whole number"},
        {R"({"n": 3.0})", [](const DataValue& j) { EXPECT_EQ(j.member("n").Int(0, 5), 3); }, ""},
        {R"({"n": 3.5})", [](const DataValue& j) { j.member("n").Int(0, 5); },
         "data/x.json: n = 3.5, must be a whole number from 0 to 5"},
        {R"({"n": 4294967296})", [](const DataValue& j) { j.member("n").Int(); },
         "data/x.json: n = 4294967296, must be a whole number from -2147483648 to 2147483647"},
        {R"({"n": true})", [](const DataValue& j) { j.member("n").Int(1, 9); },
         "data/x.json: n = true, must be a whole number from 1 to 9"},
        {R"({"f": 1e39})", [](const DataValue& j) { j.Float("f", 0.0f); },
         "data/x.json: f = 1e+39, must be a number a 32-bit float holds"},
        {R"({"f": null})", [](const DataValue& j) { j.Float("f", 0.0f); },
         "data/x.json: f = null, must be a number"},
        {R"({})", [](const DataValue& j) { EXPECT_EQ(j.Float("f", 2.5f), 2.5f); }, ""},
        {R"({"o": {}})", [](const DataValue& j) { j.member("o").member("deep"); },
         "data/x.json: o.deep: missing"},
        {R"({"s": 1})", [](const DataValue& j) { j.String("s", ""); },
         "data/x.json: s = 1, must be a text"},
        {R"({"s": "x"})", [](const DataValue& j) { j.member("s").named("the s").Bool(); },
         "data/x.json: the s = \"x\", must be true or false"},
        {R"([1])", [](const DataValue& j) { j.Fail("the file must hold one JSON object"); },
         "data/x.json: the file must hold one JSON object"},
        {"{", [](const DataValue&) {}, "data/x.json: not valid JSON: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string error = Refusal(c.text, c.read);
        if (!*c.message)
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << error;
    }
}

// A hostile file can make a value, a member name or the nesting as large as itself: the parse
// stays bounded and a message quotes only the start of what it names.
TEST(DataReader, RefusalsOfHugeOrDeepFilesStayShort) {
    const std::string huge(100000, 'x');
    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    std::string ones;
    for (int i = 0; i < 10000; ++i)
        ones += ",1";
    struct Case {
        std::string text;
        std::function<void(const DataValue&)> read;
        std::string start;
    };
    const Case cases[] = {
        {R"({"s": ")" + huge + R"("})", [](const DataValue& j) { j.member("s").Int(); },
         "data/x.json: s = \"xxxx"},
        {R"({")" + huge + R"(": 1})",
         [](const DataValue& j) { j.find(j.keys().front())->Fail("not a member"); },
         "data/x.json: xxxx"},
        {R"({"list": [1)" + ones + "]}", [](const DataValue& j) { j.member("list").Object(); },
         "data/x.json: list = [1,1,1,1"},
        // The parser's own message quotes the token it stopped at.
        {"[" + std::string(20000, '1') + "]", [](const DataValue&) {},
         "data/x.json: not valid JSON: "},
        {R"({"a": )" + nested + "}", [](const DataValue&) {},
         "data/x.json: not valid JSON: nested deeper than 64 levels"},
        {R"({"a": [)" + std::string(60, '[') + std::string(60, ']') + "]}",
         [](const DataValue& j) { j.member("a").FailValue("too deep"); },
         "data/x.json: a = [[[[[["},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        const std::string error = Refusal(c.text, c.read);
        EXPECT_EQ(error.substr(0, c.start.size()), c.start) << error.substr(0, 200);
        EXPECT_LT(error.size(), 4 * DataReader::kShownChars) << error.substr(0, 200);
    }
    // A cut never splits a character.
    EXPECT_EQ(DataReader::Cut("\xd0\x96\xd0\x96", 3), "\xd0\x96...");
    EXPECT_EQ(DataReader::Quote("short"), "\"short\"");
}

}  // namespace
}  // namespace game
