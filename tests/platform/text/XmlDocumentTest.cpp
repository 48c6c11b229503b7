// XML loading with error reports, XPath selection in document order, and inner text.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/text/XmlDocument.h"

namespace {

using engine::XmlDocument;

// Small XML texts are loaded into an XmlDocument and then queried with XPath. A load replaces the
// earlier content; when it fails, the document is empty and error says where and why. A bad query
// is no load failure: it is logged and selects nothing. Several tests share this text, which has a
// repeated id, markup and CDATA inside a text, and an id with an apostrophe.
constexpr const char* kDoc = R"(<Settings>
  <group id="A">
    <string id="x"><text lang="en">first</text></string>
    <string id="x"><text lang="en">second</text></string>
    <string id="rich"><text lang="en">Hello <b>big <i>bold</i></b><![CDATA[ & raw]]> world</text></string>
    <string id="it's"><text lang="en">quoted</text></string>
  </group>
</Settings>)";

TEST(XmlDocumentTest, SelectsInDocumentOrderAndJoinsDescendantText) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(kDoc));
    EXPECT_EQ(doc.rootName(), "Settings");

    auto all = doc.SelectNodes("Settings/group[@id='A']/string[@id='x']/text[@lang='en']");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].innerText(), "first");
    EXPECT_EQ(all[1].innerText(), "second");
    EXPECT_EQ(doc.SelectFirst("Settings/group/string[@id='x']/text").innerText(), "first");

    // Text from every depth is joined in order and the tags drop out: "Hello ", "big ", "bold", "
    // & raw" and " world".
    EXPECT_EQ(doc.SelectFirst("Settings/group/string[@id='rich']/text").innerText(),
              "Hello big bold & raw world");
    // Attribute results give their value.
    EXPECT_EQ(doc.SelectFirst("Settings/group/@id").innerText(), "A");
    EXPECT_FALSE(doc.SelectFirst("Settings/group[@id='B']").valid());
}

TEST(XmlDocumentTest, VariablesKeepOutsideTextOutOfTheQuery) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(kDoc));
    // The values are bound to $g and $i instead of being pasted into the query; between single
    // quotes, the apostrophe in "it's" would end the literal early.
    const std::string q = "Settings/group[@id=$g]/string[@id=$i]/text";
    EXPECT_EQ(doc.SelectFirst(q, {{"g", "A"}, {"i", "it's"}}).innerText(), "quoted");
    // An injection attempt is just a value that matches nothing.
    EXPECT_FALSE(doc.SelectFirst(q, {{"g", "A"}, {"i", "x' or '1'='1"}}).valid());
}

TEST(XmlDocumentTest, BadQueryLogsAndSelectsNothing) {
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString(kDoc));
    // The capture has to exist before the queries run, as it counts what they log.
    engine::LogCapture cap;
    EXPECT_TRUE(doc.SelectNodes("Settings/group[@id='A").empty());
    EXPECT_FALSE(doc.SelectFirst("Settings/group[@id=$missing]").valid());
    EXPECT_TRUE(doc.SelectNodes("count(Settings)").empty());  // not a node set
    // One error for each of the three queries above: an unclosed literal, an unbound variable and
    // a result that is a number.
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, "XPath query"), 3);
}

TEST(XmlDocumentTest, MalformedTextReportsWhereAndLeavesTheDocumentEmpty) {
    XmlDocument doc;
    // A good load comes first, so that the failed one has content to drop.
    ASSERT_TRUE(doc.LoadString(kDoc));
    EXPECT_FALSE(doc.LoadString("<Settings>\n  <group id=\"A\">\n</Settings>", "lang.xml"));
    EXPECT_FALSE(doc.loaded());
    ASSERT_TRUE(doc.error().has_value());
    const auto& e = *doc.error();
    EXPECT_EQ(e.source, "lang.xml");
    EXPECT_GT(e.offset, 0);
    EXPECT_EQ(e.line, 3);
    EXPECT_FALSE(e.description.empty());
    EXPECT_NE(e.ToString().find("lang.xml:3:"), std::string::npos);
    // The earlier content is gone, so no stale answers.
    EXPECT_TRUE(doc.SelectNodes("Settings").empty());

    EXPECT_FALSE(doc.LoadString(""));  // no document element
    EXPECT_TRUE(doc.error().has_value());
}

// A document nested deeper than the bound is refused where the first too-deep element opens;
// one at the bound loads, and its text walk runs without recursion.
TEST(XmlDocumentTest, DeepNestingIsRefusedWithItsPlace) {
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<e>";
        text += "x";
        for (int i = 0; i < depth; ++i)
            text += "</e>";
        return text;
    };
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadString("<!-- deep -->\n" + nested(XmlDocument::kMaxDepth)));
    EXPECT_EQ(doc.SelectFirst("e").innerText(), "x");

    for (int depth : {XmlDocument::kMaxDepth + 1, 200000}) {
        EXPECT_FALSE(doc.LoadString("<!-- deep -->\n" + nested(depth), "deep.xml")) << depth;
        ASSERT_TRUE(doc.error().has_value());
        // The comment and its line break take 14 bytes and 64 opening tags take 192, so the 65th
        // "<" is at offset 206 and its name at 207, column 194. Both depths give the same place,
        // because the first element that is too deep decides.
        EXPECT_EQ(doc.error()->ToString(),
                  "deep.xml:2:194 (offset 207): elements nested deeper than 64 levels");
        EXPECT_TRUE(doc.SelectNodes("e").empty());
    }
}

TEST(XmlDocumentTest, LoadsFilesAndReportsMissingOnes) {
    const std::string path = ::testing::TempDir() + "xml_document_test.xml";
    {
        // The block closes the stream, so the whole text is on disk before LoadFile reads it.
        std::ofstream out(path, std::ios::binary);
        out << kDoc;
    }
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(path));
    EXPECT_EQ(doc.SelectNodes("Settings/group/string").size(), 4u);
    std::remove(path.c_str());

    EXPECT_FALSE(doc.LoadFile(path));
    // The file was just removed. A file that cannot be read has no position in a text, so the
    // offset is -1 while the source still names the path.
    ASSERT_TRUE(doc.error().has_value());
    EXPECT_EQ(doc.error()->source, path);
    EXPECT_EQ(doc.error()->offset, -1);
}

}  // namespace
