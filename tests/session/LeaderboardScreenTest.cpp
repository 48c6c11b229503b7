// The records button of a level opens the local games service's leaderboard screen over the
// play screen: it shows the planet, the best score the service keeps with its day and the earlier
// bests, takes every touch while
// it is open, and its close button or the back key hand the screen under it back to the player.
// Signed out, the button signs in first; a failed sign-in tells the player.

#include <gtest/gtest.h>

#include <string>

#include "core/AuthoredData.h"
#include "core/CameraShake.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/GamesService.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "services/PlayGamesScript.h"
#include "session/LeaderboardScreen.h"
#include "session/UIController.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

class LeaderboardScreenTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PrepareLevelScenes()); }
    void SetUp() override {
        ResetForLevelScene(5);
        AutoLang::Initialize(AutoLang::GameLanguage::English);
        engine::Input::SetScreenSize(720, 1280);
        auto service = std::make_unique<engine::LocalGamesService>();
        games = service.get();
        games->SetToday([this] { return today; });
        LeaderboardScreen::Install(*games);
        engine::GamesService::Set(std::move(service));
        app.AddInputSource(&script);
        board = PlayGamesScript::LeaderboardOf("Earth2");
        ASSERT_FALSE(board.empty());
    }

    void SignIn() {
        games->Authenticate(nullptr);
        app.RunFrame();
        ASSERT_TRUE(games->IsAuthenticated());
    }
    void Open() {
        app.LoadSceneNow("Earth2");
        Settle();
        ui = app.scene()->FindObjectOfType<UIController>();
        ASSERT_NE(ui, nullptr);
    }
    void Settle(int frames = 60) {
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
    }
    void Tap(const char* name) {
        engine::Node* n = app.scene()->FindNode(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, n)) << name;
        Settle(30);
    }
    void Back() {
        script.Press(app.frame() + 1, engine::Key::Escape);
        Settle(30);
    }
    // The screen open now, with the texts it shows.
    LeaderboardScreen* Screen() { return LeaderboardScreen::Open(); }
    bool OnScreen() { return app.scene()->FindNode("Leaderboard") != nullptr; }

    engine::ScriptedInput script;
    engine::Application app;
    engine::LocalGamesService* games = nullptr;
    UIController* ui = nullptr;
    std::string board;
    std::string today = "2026-12-20";
};

TEST_F(LeaderboardScreenTest, RecordsShowsTheStoredBestAndClosingHandsThePauseMenuBack) {
    SignIn();
    games->ReportScore(board, 150, nullptr);
    today = "2026-12-24";
    games->ReportScore(board, 388, nullptr);
    engine::Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 388);
    Open();
    Tap("TouchToPlay");
    Back();  // the pause menu
    ASSERT_TRUE(ui->Pause());

    // Both ways out: the close button and the back key.
    for (const char* way : {"CloseBtn", "back key"}) {
        SCOPED_TRACE(way);
        Tap("RecordsBtn");
        LeaderboardScreen* screen = Screen();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->bestScore->text(), "388");
        EXPECT_EQ(screen->reachedOn->text(), "Reached on 2026-12-24");
        ASSERT_EQ(screen->earlierBests.size(), 4u);
        EXPECT_EQ(screen->earlierBests[0]->text(), "150");
        EXPECT_TRUE(screen->earlierBests[0]->node()->activeInHierarchy());
        EXPECT_FALSE(screen->earlierBests[1]->node()->activeInHierarchy());
        EXPECT_TRUE(screen->bestScore->node()->activeInHierarchy());
        EXPECT_FALSE(screen->noRecord->activeInHierarchy());
        EXPECT_EQ(screen->planetTitle->text(), PlanetTitle("Earth2"));
        EXPECT_TRUE(ui->Pause());

        // The backdrop takes the touch meant for the touch-to-play button under it.
        Tap("TouchToPlay");
        EXPECT_TRUE(ui->Pause());
        EXPECT_EQ(Screen(), screen);

        if (std::string(way) == "CloseBtn")
            Tap("CloseBtn");
        else
            Back();
        EXPECT_EQ(Screen(), nullptr);
        EXPECT_FALSE(OnScreen()) << "removed once it has faded";
        EXPECT_TRUE(ui->Pause()) << "back in the pause menu, not in play";
    }
    Tap("TouchToPlay");
    EXPECT_FALSE(ui->Pause()) << "the pause menu takes the touch again and play resumes";
}

TEST_F(LeaderboardScreenTest, ALateAnswerStopsRunningPlayAndReplacesAnOpenScreen) {
    SignIn();
    Open();
    Tap("TouchToPlay");
    ASSERT_FALSE(ui->Pause());
    // A sign-in that answers after the player went back to play.
    PlayGamesScript::ShowLeaderboadsUI(board);
    PlayGamesScript::ShowLeaderboadsUI(board);
    Settle(30);
    ASSERT_EQ(app.scene()->FindObjectsOfType<LeaderboardScreen>().size(), 1u);
    EXPECT_TRUE(ui->Pause());
    EXPECT_TRUE(Screen()->noRecord->activeInHierarchy()) << "nothing reported yet";
    EXPECT_FALSE(Screen()->bestScore->node()->activeInHierarchy());
    EXPECT_FALSE(Screen()->reachedOn->node()->activeInHierarchy());
    EXPECT_FALSE(app.scene()->FindNode("EarlierBests")->activeInHierarchy());
    Tap("CloseBtn");
    EXPECT_TRUE(ui->Pause()) << "closing leaves the pause menu the answer opened";
    EXPECT_TRUE(app.scene()->FindNode("DownMenu")->activeInHierarchy());
}

TEST_F(LeaderboardScreenTest, DaysAreWrittenAsTheLanguageWritesThem) {
    EXPECT_EQ(LeaderboardScreen::FormatDay("2026-12-24"), "2026-12-24");
    AutoLang::SetLanguage(AutoLang::GameLanguage::Russian);
    EXPECT_EQ(LeaderboardScreen::FormatDay("2026-12-24"), "24.12.2026");
    EXPECT_EQ(LeaderboardScreen::FormatDay(""), "");
}

TEST_F(LeaderboardScreenTest, SignedOutTheButtonSignsInFirst) {
    // A record kept while signed out shows at once after the sign-in from the button.
    engine::Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 150);
    engine::Prefs::SetInt(PrefKeys::UsePlayGames, 0);
    Open();
    Tap("RecordsBtn");
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->bestScore->text(), "150");
    EXPECT_EQ(games->Best(board), 150);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::UsePlayGames, 0), 1);
    Tap("CloseBtn");

    // Signed out again, and this time the sign-in fails.
    engine::GamesService::Set(std::make_unique<engine::LocalGamesService>());
    auto* failing = dynamic_cast<engine::LocalGamesService*>(&engine::GamesService::Get());
    failing->SetSignInSucceeds(false);
    LeaderboardScreen::Install(*failing);
    engine::LogCapture log;
    Tap("RecordsBtn");
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Login failed for some reason"), 1);
    ASSERT_NE(Tooltips::Instance(), nullptr);
    EXPECT_EQ(Tooltips::Instance()->shownCount(), 1) << "the player is told, not only the log";
}

}  // namespace
}  // namespace game
