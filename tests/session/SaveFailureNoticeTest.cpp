// The banner that tells the player progress cannot be saved: once per failure, with the reason
// in the player's language, retries while it lasts, and a short word when saving works again;
// data stored again after it was taken away is told once, as nothing lost.

#include "session/SaveFailureNotice.h"

#include <gtest/gtest.h>

#include <set>

#include "lang/AutoLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Log.h"
#include "platform/storage/SaveHealth.h"

namespace game {
namespace {

using engine::SaveFault;
using engine::SaveHealth;

// Reports save failures and successes to SaveHealth, the process-wide record, and checks how the
// single notice object reacts. A report is followed by some frames of the application, after which
// the tests read the notice's own state, the texts drawn in the GUI commands, the log and the
// number of retries. The notice is fetched once the application has loaded a scene, and it stays
// the same object for the rest of the test.
class SaveFailureNoticeTest : public testing::Test {
  protected:
    void SetUp() override {
        SaveHealth::Reset();
        ASSERT_TRUE(AutoLang::Initialize(AutoLang::GameLanguage::English));
        engine::Application::RegisterScene("NoticeScene", [](engine::Scene&) {});
        app.LoadSceneNow("NoticeScene");
        notice = SaveFailureNotice::instance();
        ASSERT_NE(notice, nullptr);
    }
    void TearDown() override {
        // A test may have handed over a retry that captures one of its locals by reference, so it
        // must not be called once the test body has returned.
        SaveHealth::Reset();
        AutoLang::Unload();
    }
    // Turns seconds into whole frames at 60 per second, rounding down: 0.1 gives 6 frames. A
    // failed assertion here ends only this helper, and the test goes on.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i)
            ASSERT_TRUE(app.RunFrame());
    }
    // Looks for a text command equal to the whole string. It sees what the frames run so far have
    // drawn, so a change needs a Run before it can be found.
    bool Drawn(const std::string& text) const {
        for (const engine::GuiCommand& c : engine::Gui::commands())
            if (c.kind == engine::GuiCommand::Kind::Text && c.text == text)
                return true;
        return false;
    }
    engine::Application app;
    SaveFailureNotice* notice = nullptr;
};

TEST_F(SaveFailureNoticeTest, TellsOncePerFailureWithTheReasonAndRetries) {
    int retries = 0;
    engine::LogCapture cap;
    SaveHealth::Failed("prefs", SaveFault::DiskFull, "no space", [&] { ++retries; });
    Run(0.1f);
    ASSERT_TRUE(notice->visible());
    EXPECT_EQ(notice->title(), "Progress cannot be saved");
    EXPECT_EQ(notice->body(),
              "The disk is full. Play on: your progress is kept while the game is "
              "open, and saving is tried again.");
    EXPECT_TRUE(Drawn(notice->title()));
    EXPECT_TRUE(Drawn(notice->body()));
    // The detail "no space" goes to the log along with the kind of fault; the body shown to the
    // player has only the translated reason.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning,
                        "Told the player that progress cannot be saved (disk full): no space"),
              1);

    // It goes after a while and does not come back for the same failure, which is retried.
    SaveHealth::Failed("prefs", SaveFault::DiskFull, "still no space");
    Run(SaveFailureNotice::kShowSeconds);
    EXPECT_FALSE(notice->visible());
    EXPECT_FALSE(Drawn("Progress cannot be saved"));
    EXPECT_EQ(retries, 1);
    // The second report came without a retry of its own, yet the count still rises, so the one
    // given with the first report remains in use.
    Run(SaveFailureNotice::kRetrySeconds);
    EXPECT_EQ(retries, 2);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "Told the player"), 1);

    // Uses the same name as the failure, which ends it: the title changes and the retries stop.
    SaveHealth::Saved("prefs");
    Run(0.1f);
    EXPECT_EQ(notice->title(), "Progress is saved again");
    Run(SaveFailureNotice::kSavedAgainSeconds);
    EXPECT_FALSE(notice->visible());
    Run(SaveFailureNotice::kRetrySeconds);
    EXPECT_EQ(retries, 2) << "nothing to retry once saved";

    // A new failure is told again.
    SaveHealth::Failed("prefs", SaveFault::Locked, "held");
    Run(0.1f);
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(notice->body().rfind("Another program is holding the save file.", 0), 0u);
}

TEST_F(SaveFailureNoticeTest, EveryReasonHasItsTextInBothLanguages) {
    const SaveFault faults[] = {SaveFault::DiskFull,    SaveFault::ReadOnly,   SaveFault::Locked,
                                SaveFault::Unavailable, SaveFault::Refused,    SaveFault::Denied,
                                SaveFault::Cleared,     SaveFault::StorageFull};
    for (AutoLang::GameLanguage language :
         {AutoLang::GameLanguage::English, AutoLang::GameLanguage::Russian}) {
        AutoLang::SetLanguage(language);
        std::set<std::string> seen;
        for (SaveFault fault : faults) {
            const std::string text = SaveFailureNotice::ReasonText(fault);
            EXPECT_NE(text, AutoLang::kNotTranslated);
            EXPECT_TRUE(seen.insert(text).second) << text;
        }
    }
    AutoLang::SetLanguage(AutoLang::GameLanguage::Russian);
    SaveHealth::Failed("prefs", SaveFault::ReadOnly, "read-only");
    Run(0.1f);
    EXPECT_EQ(notice->title(), "Прогресс не сохраняется");
    EXPECT_EQ(notice->body().rfind("В папку данных игры нельзя записывать.", 0), 0u);
}

// A browser's site data cleared under the game, then stored again from the page: it ends the
// writer's failure without a "saved again" banner after it.
TEST_F(SaveFailureNoticeTest, DataStoredAgainIsToldOnceAndEndsAFailure) {
    engine::LogCapture cap;
    SaveHealth::Failed("browser storage", SaveFault::StorageFull, "quota");
    Run(0.1f);
    ASSERT_EQ(notice->title(), "Progress cannot be saved");
    SaveHealth::Restored("browser storage", SaveFault::Cleared, "deleted");
    Run(0.1f);
    EXPECT_TRUE(SaveHealth::ok());
    EXPECT_EQ(notice->title(), "Progress stored again");
    EXPECT_EQ(notice->body(),
              "The browser's data for this game was cleared. The game still had your progress "
              "and has stored it again: nothing is lost.");
    EXPECT_TRUE(Drawn(notice->body()));
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning,
                        "Told the player that stored data was lost and is stored again (stored "
                        "data cleared): deleted"),
              1);
    Run(SaveFailureNotice::kShowSeconds);
    EXPECT_FALSE(notice->visible());
    EXPECT_FALSE(Drawn("Progress is saved again"));
}

// It lives outside every scene, so a scene change does not end it.
TEST_F(SaveFailureNoticeTest, SurvivesSceneChanges) {
    engine::Application::RegisterScene("OtherScene", [](engine::Scene&) {});
    app.LoadScene("OtherScene");
    // LoadScene only asks for the change, which happens while frames run, so the comparison has to
    // wait for them.
    Run(0.1f);
    EXPECT_EQ(SaveFailureNotice::instance(), notice);
    SaveHealth::Failed("prefs", SaveFault::DiskFull, "full");
    Run(0.1f);
    EXPECT_TRUE(notice->visible());
}

}  // namespace
}  // namespace game
