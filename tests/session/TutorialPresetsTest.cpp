// The shipped tutorial and how a bad tutorial file stops start-up with file, member and reason.

#include "session/TutorialPresets.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/EventConstants.h"
#include "lang/LangKeys.h"
#include "platform/engine/Resources.h"
#include "session/TutorialTemplates.h"

namespace game {
namespace {

namespace fs = std::filesystem;

TEST(TutorialPresets, TheShippedTutorialTeachesEachActionInTurn) {
    // The page templates must be registered before loading, because a page naming an unknown
    // template is refused.
    TutorialTemplates::Register();
    std::string error;
    ASSERT_TRUE(TutorialPresets::Load(&error)) << error;
    auto simple = TutorialPresets::Find(TutorialPresets::kSimpleTutorial);
    ASSERT_NE(simple, nullptr);
    std::vector<std::string> actions;
    // Pages without an action, which complete on confirmation, are left out, so the comparison
    // below is about the order of the actions alone.
    for (const Preset& p : simple->TutorialPages()) {
        if (!p.actionName.empty())
            actions.push_back(p.actionName);
        // Its texts are keys of the game, so the language test checks both languages.
        bool known = false;
        // The group has to match as well as the id: the same id in another group of the language
        // file would not give this page a text.
        for (const LangKey& key : LangKeys::kAll)
            known |= std::string(key.group) == "Tutorial" && p.textID == key.id;
        EXPECT_TRUE(known) << p.textID;
    }
    EXPECT_EQ(actions,
              (std::vector<std::string>{EventConstants::MoveBlock, EventConstants::RotateBlock,
                                        EventConstants::RotateCamera, EventConstants::QuickDrop,
                                        EventConstants::LayerFill}));
}

TEST(TutorialPresets, ABadFileIsRefusedWithMemberAndReason) {
    TutorialTemplates::Register();
    // Takes the place of the language file: each id has its texts except "Untranslated", which
    // lacks the Russian one. The code left in missing is what the refusal quotes as "ru".
    auto ids = [](const std::string& id, std::string* missing) {
        *missing = "ru";
        return id != "Untranslated";
    };
    // A valid page, reused below. In the refused files that contain it, the fault therefore lies
    // in what surrounds it: the member name "pages" or the number 4 after it.
    const std::string page =
        R"({"tutorialPage": "Tutorial/Page", "textID": "MovePiece", "actionName": "MoveBlock",
            "repeatToComplete": 3})";
    // The message is only a part of the expected error, which may go on after it. Page numbers in
    // it count from 0, so the second entry is tutorialPages[1].
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"{", "f.json: not valid JSON"},
        {R"({"tutorialPages": []})", "f.json: tutorialPages: the tutorial has no page"},
        {R"({"pages": [)" + page + "]}", "f.json: pages: not a member of a tutorial"},
        {R"({"tutorialPages": [)" + page + R"(, 4]})", "f.json: tutorialPages[1] = 4, must be"},
        {R"({"tutorialPages": [{"textID": "Welcome"}]})",
         "f.json: tutorialPages[0].tutorialPage: missing"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Big", "textID": "Welcome"}]})",
         "tutorialPages[0].tutorialPage = \"Tutorial/Big\", there is no page template of that "
         "name (known: Tutorial/Page, Tutorial/PageRoll"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "It's"}]})",
         "tutorialPages[0].textID = \"It's\", must be letters, digits"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Untranslated"}]})",
         "textID = \"Untranslated\", data/LangFile.xml has no \"ru\" text for it in the group "
         "\"Tutorial\""},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome",
                                "actionName": "MoveBlok"}]})",
         "actionName = \"MoveBlok\", no part of the game raises this event, so the page would "
         "never complete (known: MoveBlock, RotateBlock, RotateCamera, QuickDrop, LayerFill, "
         "Pause)"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome",
                                "actionName": "GameOver"}]})",
         "no part of the game raises this event"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome",
                                "actionName": "MoveBlock", "repeatToComplete": -1}]})",
         "repeatToComplete = -1, must be a whole number from 0 to 1000"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome",
                                "repeatToComplete": 2}]})",
         "repeatToComplete = 2, a page without an actionName completes when it is confirmed"},
        {R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome",
                                "repeatTocomplete": 2}]})",
         "tutorialPages[0].repeatTocomplete: not a member of a page"},
    };
    for (const Case& c : cases) {
        // A new preset and error for each case, so nothing from the case before can satisfy the
        // checks.
        TutorialPreset out;
        std::string error;
        EXPECT_FALSE(TutorialPresets::Parse(c.text, "f.json", "T", out, &error, ids)) << c.text;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    TutorialPreset out;
    std::string error;
    // The counterpart to the refusals: the same page followed by one without repeatToComplete,
    // which shows the default.
    ASSERT_TRUE(TutorialPresets::Parse(R"({"tutorialPages": [)" + page +
                                           R"(, {"tutorialPage": "Tutorial/PageDrop",
                                                 "textID": "QuickDrop", "actionName": "QuickDrop"}]})",
                                       "f.json", "T", out, &error, ids))
        << error;
    ASSERT_EQ(out.TutorialPages().size(), 2u);
    // The name is the argument passed in, not a member of the file. LoadFrom() takes it from the
    // file name.
    EXPECT_EQ(out.name(), "T");
    EXPECT_EQ(out.TutorialPages()[0].repeatToComplete, 3);
    EXPECT_EQ(out.TutorialPages()[1].repeatToComplete, 1);  // one occurrence unless it says
}

// A copy of the data folder whose tutorials folder holds what the test writes.
class TutorialFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        TutorialTemplates::Register();
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("cubewell-tutorials-" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would bring its files into this
        // test.
        fs::remove_all(dir);
        fs::create_directories(dir / "tutorials");
        // The real language file is copied because LoadFrom() looks up each textID in the folder
        // it is given, and "Welcome" has to be found there.
        fs::copy_file(engine::Resources::DataPath("LangFile.xml"), dir / "LangFile.xml");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before the loader reads it. Writing the same name again replaces the file.
        std::ofstream(dir / "tutorials" / name) << text;
    }
    fs::path dir;
};

TEST_F(TutorialFolder, TheOfferedTutorialMustExistAndTextsMustBeTranslated) {
    std::string error;
    // The tutorials folder exists but is empty, which is an error of its own because the first
    // game needs SimpleTutorial.
    EXPECT_FALSE(TutorialPresets::LoadFrom(dir.string(), &error));
    EXPECT_EQ(error,
              "data/tutorials/SimpleTutorial.json: missing; the first game in the simple scheme "
              "shows this tutorial");
    // The first page is good, so the error must point at the second, index 1. NoSuchText is in
    // neither language, and "en" is the one reported.
    Write("SimpleTutorial.json",
          R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome"},
                                {"tutorialPage": "Tutorial/Page", "textID": "NoSuchText"}]})");
    EXPECT_FALSE(TutorialPresets::LoadFrom(dir.string(), &error));
    EXPECT_EQ(error,
              "data/tutorials/SimpleTutorial.json: tutorialPages[1].textID = \"NoSuchText\", "
              "data/LangFile.xml has no \"en\" text for it in the group \"Tutorial\"");
    // SimpleTutorial has to be valid from here on, so that the next refusal can only come from the
    // other file.
    Write("SimpleTutorial.json",
          R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": "Welcome"}]})");
    // The space makes the name unusable. The content "{}" has no pages either, but the error
    // expected is the one about the name.
    Write("Drag Tutorial.json", "{}");
    EXPECT_FALSE(TutorialPresets::LoadFrom(dir.string(), &error));
    EXPECT_NE(error.find("data/tutorials/Drag Tutorial.json: the file name is the tutorial's "
                         "name"),
              std::string::npos)
        << error;
    fs::remove(dir / "tutorials" / "Drag Tutorial.json");
    ASSERT_TRUE(TutorialPresets::LoadFrom(dir.string(), &error)) << error;
    // One tutorial, not one more: a successful load replaces the earlier set. The set is shared by
    // the whole process, which is why the shipped files are loaded again at the end.
    EXPECT_EQ(TutorialPresets::All().size(), 1u);
    EXPECT_EQ(TutorialPresets::Find("SimpleTutorial")->TutorialPages().size(), 1u);
    ASSERT_TRUE(TutorialPresets::Load(&error)) << error;  // the shipped ones again
}

// A tutorial file nested 100 000 deep once exhausted the stack when its refusal quoted the page;
// a page with a long text is quoted in part only.
TEST_F(TutorialFolder, ADeepOrHugeFileIsRefusedInAFewWords) {
    // The brackets are balanced, so this is well-formed JSON that is wrong only in its shape and
    // depth.
    const std::string deep =
        R"({"tutorialPages": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // Letters only, so the characters of the id are allowed, and the page has the members it
    // needs. What is tried here is how much of the id the error repeats.
    const std::string huge = R"({"tutorialPages": [{"tutorialPage": "Tutorial/Page", "textID": ")" +
                             std::string(100000, 'W') + R"("}]})";
    for (const std::string& text : {deep, huge}) {
        Write("SimpleTutorial.json", text);
        std::string error;
        EXPECT_FALSE(TutorialPresets::LoadFrom(dir.string(), &error));
        EXPECT_TRUE(error.starts_with("data/tutorials/SimpleTutorial.json: ")) << error;
        // The limit is far below the 100000 characters of either input, so quoting one in full
        // fails. The output on failure is cut as well, to keep the test log readable.
        EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
    }
    // Also shows that the caller may pass no error string when it does not want the reason.
    ASSERT_TRUE(TutorialPresets::Load(nullptr));  // the shipped ones again
}

}  // namespace
}  // namespace game
