// The streaming writer makes exactly the text a dump of the same document makes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/text/Json.h"
#include "platform/text/JsonWriter.h"

namespace {

using engine::Json;
using engine::JsonWriter;

// One document is built twice in step, as calls on a JsonWriter that fill a string and as a Json
// tree, and the two texts must match byte for byte. The writer needs a Key before each member's
// value, an End for each Begin, and Finish before the text is read. Members must be added to both
// in the same order, since Json keeps insertion order.
TEST(JsonWriterTest, WritesWhatADumpOfTheSameDocumentWrites) {
    const float floats[] = {0.0f,
                            -0.0f,
                            3.0f,
                            0.1f,
                            -2.5f,
                            1.0f / 3.0f,
                            123456.7f,
                            1e7f,
                            1e-7f,
                            1e30f,
                            16777216.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::nanf(""),
                            std::numeric_limits<float>::infinity()};
    // Quotes, control bytes, non-ASCII text and broken UTF-8 are covered; whatever the dump
    // escapes or replaces, the writer must treat the same way.
    const char* strings[] = {
        "Box",  "",      "Tee4(Clone)",          "quote \" and \\ back", "tab\tline\n\x01",
        "\x7f", "Земля", "broken \xff\xfe utf-8"};
    Json doc = Json::object();
    std::string text;
    JsonWriter w(text);
    w.BeginObject();
    w.Key("floats");
    w.BeginArray();
    Json floatArray = Json::array();
    for (float f : floats) {
        w.Float(f);
        floatArray.push_back(f);
    }
    w.EndArray();
    doc["floats"] = floatArray;
    w.Key("ints");
    w.BeginArray();
    // The 64-bit minimum has no positive counterpart, so a writer that negates first and then
    // prints digits would overflow.
    for (std::int64_t i : {std::int64_t{0}, std::int64_t{-7}, std::int64_t{2147483647},
                           std::numeric_limits<std::int64_t>::min()}) {
        w.Int(i);
        // The first push_back turns the new null member into an array, so no empty array has to be
        // set up first.
        doc["ints"].push_back(i);
    }
    w.EndArray();
    w.Key("strings");
    w.BeginArray();
    for (const char* s : strings) {
        w.String(s);
        doc["strings"].push_back(s);
    }
    w.EndArray();
    w.Key("nested");
    w.BeginObject();
    w.Key("empty");
    w.BeginObject();
    w.EndObject();
    w.Key("list");
    w.BeginArray();
    w.EndArray();
    w.Key("flag");
    w.Bool(false);
    w.EndObject();
    doc["nested"] = {{"empty", Json::object()}, {"list", Json::array()}, {"flag", false}};
    // Keys need the same escaping as string values.
    w.Key("odd \"key\"");
    w.Bool(true);
    doc["odd \"key\""] = true;
    w.EndObject();
    w.Finish();

    EXPECT_EQ(text, engine::DumpJson(doc));
    // Equal texts could still both be invalid, so the result is parsed as well.
    EXPECT_TRUE(engine::ParseJson(text).has_value()) << text;
}

}  // namespace
