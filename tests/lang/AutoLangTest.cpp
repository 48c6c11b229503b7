// Localized text lookups: first match, no fallback between languages, descendant text, the
// system language for Auto, quotes in names, and unusable language files.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "lang/AutoLang.h"
#include "lang/GameSettings.h"
#include "platform/engine/Log.h"

namespace {

// Joins `times` copies of `part`; a count of zero or less gives an empty string. The nested case
// further down builds its 75000 opening and closing tags with it.
std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

using game::AutoLang;
using game::GameSettings;
using Lang = AutoLang::GameLanguage;

// The tests depend on this text's exact shape. Group G appears twice, so "later" is found only if
// the search goes on past the first G; "both" sits in two groups with different texts. The quote
// test swaps the ten characters id="later", and the truncated case keeps the first 200 bytes,
// which end inside the start of the "enOnly" entry.
constexpr const char* kFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Settings>
  <group id="G">
    <string id="both"><text lang="en">Hello</text><text lang="ru">Привет</text></string>
    <string id="enOnly"><text lang="en">Only English</text></string>
    <string id="twice"><text lang="en">first</text><text lang="ru">первый</text></string>
    <string id="twice"><text lang="en">second</text><text lang="ru">второй</text></string>
    <string id="rich"><text lang="en">Get <b>+<i>15</i></b> coins</text><text lang="ru">Получите <b>+15</b></text></string>
    <string id="repeatLang"><text lang="ru">раз</text><text lang="ru">два</text><text lang="en">one</text></string>
  </group>
  <group id="G">
    <string id="later"><text lang="en">from the second group</text><text lang="ru">из второй группы</text></string>
  </group>
  <group id="Other">
    <string id="both"><text lang="en">Other hello</text><text lang="ru">Другой привет</text></string>
  </group>
</Settings>)";

// Sets the locale variables for one test and puts the old values back.
class LocaleEnv {
  public:
    // A nullopt argument removes the variable for the test, while an empty string sets it to
    // empty; the cases below need both. All three old values are saved before any is changed.
    LocaleEnv(std::optional<std::string> lcAll, std::optional<std::string> lcMessages,
              std::optional<std::string> lang) {
        for (int i = 0; i < 3; ++i) {
            const char* old = std::getenv(kNames[i]);
            // The value is copied because the pointer from getenv may no longer hold it once
            // setenv or unsetenv has run.
            saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        Set(0, lcAll);
        Set(1, lcMessages);
        Set(2, lang);
    }
    // Runs when the object leaves its scope, also when a failed ASSERT returns early, so a changed
    // locale does not leak into later tests. A variable that was not set before is removed again.
    ~LocaleEnv() {
        for (int i = 0; i < 3; ++i)
            Set(i, saved_[i]);
    }

  private:
    static void Set(int i, const std::optional<std::string>& value) {
        if (value)
            setenv(kNames[i], value->c_str(), 1);
        else
            unsetenv(kNames[i]);
    }
    // The index ties this table to saved_ and to the constructor's arguments: 0 is LC_ALL, 1
    // LC_MESSAGES, 2 LANG. Reordering it alone would set the wrong variables.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::optional<std::string> saved_[3];
};

class AutoLangTest : public ::testing::Test {
  protected:
    // The stream is a temporary destroyed at the end of its statement, so the file is flushed and
    // closed before the path is returned and can be read at once. Writing again under the same
    // name replaces the content.
    static std::string WriteTemp(const std::string& name, const std::string& text) {
        const std::string path = ::testing::TempDir() + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

TEST_F(AutoLangTest, LookupRulesInBothLanguages) {
    ASSERT_TRUE(AutoLang::LoadDocument(kFixture, "fixture"));
    struct Case {
        const char* group;
        const char* id;
        const char* en;
        const char* ru;
    };
    const Case cases[] = {
        {"G", "both", "Hello", "Привет"},
        {"Other", "both", "Other hello", "Другой привет"},          // the group decides
        {"G", "enOnly", "Only English", AutoLang::kNotTranslated},  // no fallback to English
        {"G", "twice", "first", "первый"},                          // first string wins
        {"G", "repeatLang", "one", "раз"},                          // first text of the language
        {"G", "rich", "Get +15 coins", "Получите +15"},             // all descendant text
        {"G", "later", "from the second group", "из второй группы"},
        {"G", "missing", AutoLang::kNotTranslated, AutoLang::kNotTranslated},
        {"Missing", "both", AutoLang::kNotTranslated, AutoLang::kNotTranslated},
        {"both", "G", AutoLang::kNotTranslated, AutoLang::kNotTranslated},  // group comes first
    };
    AutoLang::SetLanguage(Lang::English);
    EXPECT_EQ(AutoLang::currentLangCode(), "en");
    for (const Case& c : cases)
        EXPECT_EQ(AutoLang::getText(c.group, c.id), c.en) << c.group << "/" << c.id;
    // The document is not loaded again: the same one serves both languages, and only the current
    // language changes what getText picks.
    AutoLang::SetLanguage(Lang::Russian);
    EXPECT_EQ(AutoLang::LangId(), 1);
    for (const Case& c : cases)
        EXPECT_EQ(AutoLang::getText(c.group, c.id), c.ru) << c.group << "/" << c.id;
}

TEST_F(AutoLangTest, MissingTextWarnsOncePerKey) {
    ASSERT_TRUE(AutoLang::LoadDocument(kFixture, "fixture"));
    AutoLang::SetLanguage(Lang::Russian);
    engine::LogCapture cap;
    for (int i = 0; i < 3; ++i)
        AutoLang::getText("G", "enOnly");
    // The lookup test above misses this same key in Russian too. When both run in one process, a
    // count of 1 therefore also needs the remembered keys to be forgotten between them.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "enOnly"), 1);
}

TEST_F(AutoLangTest, AutoFollowsTheSystemLanguage) {
    struct Case {
        std::optional<std::string> lcAll, lcMessages, lang;
        bool russian;
    };
    // The first variable that is set and not empty decides, in the order LC_ALL, LC_MESSAGES,
    // LANG. With LC_ALL unset, "de_DE" in LC_MESSAGES wins over "ru_RU" in LANG, and as German is
    // not Russian the text comes out in English.
    const Case cases[] = {
        {"ru_RU.UTF-8", std::nullopt, "en_US.UTF-8", true},
        {"", "ru_RU.UTF-8", "en_US.UTF-8", true},  // empty counts as unset
        {std::nullopt, std::nullopt, "ru", true},
        {"en_GB.UTF-8", "ru_RU.UTF-8", "ru_RU.UTF-8", false},  // LC_ALL comes first
        {std::nullopt, "de_DE", "ru_RU", false},
        {std::nullopt, std::nullopt, "C", false},
        {std::nullopt, std::nullopt, std::nullopt, false},
        {std::nullopt, std::nullopt, "uk_UA.UTF-8", false},
        {std::nullopt, std::nullopt, "rue_UA.UTF-8", false},  // Rusyn
        {std::nullopt, std::nullopt, "ru-RU", true},
    };
    for (const Case& c : cases) {
        // Built before the language is set to Auto and destroyed at the end of each round, so
        // every case starts from the process's own locale.
        LocaleEnv env(c.lcAll, c.lcMessages, c.lang);
        EXPECT_EQ(GameSettings::SystemLanguageIsRussian(), c.russian)
            << GameSettings::SystemLanguage();
        ASSERT_TRUE(AutoLang::LoadDocument(kFixture, "fixture"));
        AutoLang::SetLanguage(Lang::Auto);
        EXPECT_EQ(AutoLang::getText("G", "both"), c.russian ? "Привет" : "Hello");
    }
}

// Only the language part of a locale name decides: Russian in any territory, codeset or
// spelling, and no other language whose code merely begins with "ru".
TEST_F(AutoLangTest, RussianLocaleIsTheLanguagePartOnly) {
    for (const char* russian : {"ru", "RU", "ru_RU", "ru-RU", "ru_RU.UTF-8", "ru_UA",
                                "ru_RU.KOI8-R", "ru_RU@latin", "ru.UTF-8"})
        EXPECT_TRUE(GameSettings::IsRussianLocale(russian)) << russian;
    // "en_RU" has RU only as its territory, "_ru" has an empty language part, and "r" is too short
    // to be the code.
    for (const char* other : {"rue_UA", "rue", "r", "", "en_RU", "run", "ro_RO", "C.UTF-8", "_ru"})
        EXPECT_FALSE(GameSettings::IsRussianLocale(other)) << other;
}

TEST_F(AutoLangTest, StartTakesTheSettingsLanguageAndTheOverrideWins) {
    LocaleEnv env("ru_RU.UTF-8", std::nullopt, std::nullopt);
    // The settings object is shared, so its language has to be set before Start reads it.
    GameSettings::Instance().gameLanguage = Lang::Auto;
    AutoLang lang;
    lang.gameLanuage = Lang::English;  // scene value, replaced at start
    lang.Start();
    // The field keeps Auto itself; the Russian text on the next line shows that it is resolved
    // through the locale set above.
    EXPECT_EQ(lang.gameLanuage, Lang::Auto);
    EXPECT_EQ(AutoLang::getText("Game", "Pause"), "Пауза");

    // The code is accepted in capitals. The override takes effect in `lang` with the next Start,
    // although the settings still say Auto.
    ASSERT_TRUE(GameSettings::SetOverride("EN"));
    EXPECT_FALSE(GameSettings::SetOverride("de"));  // a bad code leaves the override alone
    lang.Start();
    EXPECT_EQ(lang.gameLanuage, Lang::English);
    EXPECT_EQ(AutoLang::getText("Game", "Pause"), "Pause");
}

TEST_F(AutoLangTest, FirstLookupLoadsTheLanguageFileWhenNothingStartedIt) {
    // This test calls neither Start nor SetLanguage, so the override is its only choice of
    // language.
    GameSettings::SetOverride(Lang::Russian);
    EXPECT_EQ(AutoLang::getText("Game", "GameOver"), "Игра окончена");
    EXPECT_TRUE(AutoLang::documentReady());
}

TEST_F(AutoLangTest, QuotesInNamesMatchNothingAndWarn) {
    // The id in the document now really contains a quote. The first lookup below thus fails
    // because of the quote in the name, not because the entry is absent.
    const std::string withQuote = std::string(kFixture).replace(
        std::string(kFixture).find("id=\"later\""), 10, "id=\"it's\"");
    ASSERT_TRUE(AutoLang::LoadDocument(withQuote, "fixture"));
    AutoLang::SetLanguage(Lang::English);
    engine::LogCapture cap;
    EXPECT_EQ(AutoLang::getText("G", "it's"), AutoLang::kNotTranslated);
    EXPECT_EQ(AutoLang::getText("G", "x' or '1'='1"), AutoLang::kNotTranslated);
    // Pasted between the single quotes of an XPath condition, this group name would close it and
    // select the "both" entry; it has to come back as not translated instead.
    EXPECT_EQ(AutoLang::getText("G']/string[@id='both", "both"), AutoLang::kNotTranslated);
    // Three different names give three warnings, one for each refused lookup.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "contains a quote"), 3);
    EXPECT_EQ(cap.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(AutoLang::getText("G", "both"), "Hello");  // lookups go on as before
}

TEST_F(AutoLangTest, UnusableLanguageFileShowsIdsAndARepairRecovers) {
    struct Case {
        const char* name;
        std::string text;
        // Part of the error message that must be logged exactly once for the case.
        const char* logged;
    };
    const Case cases[] = {
        {"truncated", std::string(kFixture).substr(0, 200), "not usable XML"},
        {"empty", "", "not usable XML"},
        // Deep enough to exhaust the stack of a recursive text walk.
        {"nested 75000 deep",
         "<Settings><group id=\"G\"><string id=\"both\"><text lang=\"en\">" + Repeat("<b>", 75000) +
             "x" + Repeat("</b>", 75000) + "</text></string></group></Settings>",
         "elements nested deeper than 64 levels"},
        {"wrong root", "<Texts><group id=\"G\"/></Texts>", "expected <Settings>"},
    };
    for (const Case& c : cases) {
        const std::string path = WriteTemp("lang_bad.xml", c.text);
        // A new capture for each round, so the count covers this file's errors alone.
        engine::LogCapture cap;
        EXPECT_FALSE(AutoLang::Initialize(Lang::English, path)) << c.name;
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, c.logged), 1) << c.name;
        // Without a usable document the id itself is returned, not kNotTranslated. In the
        // truncated case the "both" entry lies whole within the 200 bytes, so "Hello" here would
        // mean that a partly read file was being used.
        EXPECT_EQ(AutoLang::getText("G", "both"), "both") << c.name;
        std::remove(path.c_str());
    }
    {
        engine::LogCapture cap;
        EXPECT_FALSE(AutoLang::Initialize(Lang::English, ::testing::TempDir() + "no_such.xml"));
        EXPECT_EQ(cap.Count(engine::LogLevel::Error, "cannot be read: missing"), 1);
        EXPECT_EQ(AutoLang::getText("Menu", "Settings"), "Settings");
    }
    // A later load replaces the broken document.
    ASSERT_TRUE(AutoLang::Initialize(Lang::Russian, WriteTemp("lang_good.xml", kFixture)));
    // The Russian text shows that the language given to Initialize applies along with the new
    // document, and that the earlier failures left nothing behind that blocks lookups.
    EXPECT_EQ(AutoLang::getText("G", "both"), "Привет");
}

}  // namespace
