// The shipped language file holds every text the game asks for, in both languages.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "lang/LangKeys.h"
#include "platform/engine/Resources.h"
#include "platform/text/XmlDocument.h"

namespace {

// Checks the shipped language file against the game's key table and against itself. SetUp loads
// the file anew for each test, and a failed load or wrong root ends the test before its body runs.
// One test goes from the key table to the file, another walks the file's own entries, and the last
// looks for the slots in the share text.
class LangFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(doc.LoadFile(engine::Resources::DataPath("LangFile.xml")))
            << doc.error()->ToString();
        ASSERT_EQ(doc.rootName(), "Settings");
    }
    // Names are passed as query variables, so they need no quoting inside the path.
    // EveryKeyOfTheGameHasBothLanguages treats an empty result as a missing text.
    std::string Text(const std::string& group, const std::string& id, const std::string& lang) {
        return doc
            .SelectFirst("Settings/group[@id=$g]/string[@id=$i]/text[@lang=$l]",
                         {{"g", group}, {"i", id}, {"l", lang}})
            .innerText();
    }
    engine::XmlDocument doc;
};

TEST_F(LangFileTest, EveryKeyOfTheGameHasBothLanguages) {
    std::set<std::string> seen;
    for (const game::LangKey& key : game::LangKeys::kAll) {
        // insert reports false in second when the pair is already in the set, which reveals a key
        // listed twice in the table.
        EXPECT_TRUE(seen.insert(std::string(key.group) + "/" + key.id).second)
            << "listed twice: " << key.group << "/" << key.id;
        for (const char* lang : {"en", "ru"})
            EXPECT_FALSE(Text(key.group, key.id, lang).empty())
                << key.group << "/" << key.id << " has no \"" << lang << "\" text";
    }
}

TEST_F(LangFileTest, EveryEntryIsCompleteAndUnique) {
    // A duplicate would never be shown (the first match wins), and a string with one language
    // would show "Not been translated" in the other.
    std::set<std::string> ids;
    for (const engine::XmlNode& s : doc.SelectNodes("Settings/group/string")) {
        // The group is part of the key because the same id may stand in different groups without
        // being a duplicate.
        const std::string group = s.raw().node().parent().attribute("id").value();
        const std::string key = group + "/" + s.attribute("id");
        EXPECT_TRUE(ids.insert(key).second) << "duplicate " << key;
        // The path is relative to this string and the count must be exactly one, so both a missing
        // and a doubled language fail.
        for (const char* lang : {"en", "ru"})
            EXPECT_EQ(s.raw()
                          .node()
                          .select_nodes(("text[@lang='" + std::string(lang) + "']").c_str())
                          .size(),
                      1u)
                << key << " needs exactly one \"" << lang << "\" text";
    }
}

TEST_F(LangFileTest, ShareTextKeepsItsPlaceholders) {
    for (const char* lang : {"en", "ru"}) {
        const std::string text = Text("Menu", "MyRecordIs", lang);
        for (const char* slot : {"{0}", "{1}", "{2}"})
            EXPECT_NE(text.find(slot), std::string::npos) << lang << " lacks " << slot;
    }
}

}  // namespace
