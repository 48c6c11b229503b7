// The boot step: sign-in, record reports and the level it opens.

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/services/GamesService.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/Prefs.h"
#include "scenes/Scenes.h"
#include "session/StartScene.h"

namespace {

using engine::Application;
using engine::Prefs;
using game::PrefKeys;

// Boots scene "0" in an Application backed by a local games service, then checks which scene is
// open, what was reported and what was stored. A test writes the prefs or the sign-in result it
// depends on before it loads a scene, because the scene's own code reads them while the frames
// run. Results go through two shared places, the static Prefs and the installed service, so a
// second Application in the same test sees what the first one left behind.
class StartSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto service = std::make_unique<engine::LocalGamesService>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty.
        // GamesService owns the object from then on, and the tests use this pointer just to steer
        // and inspect it.
        games = service.get();
        engine::GamesService::Set(std::move(service));
        game::RegisterAllScenes();
        // The builders create nothing: a test that opens a level checks its name, not its content.
        Application::RegisterScene("Earth2", [](engine::Scene&) {});
        Application::RegisterScene("Tower", [](engine::Scene&) {});
        Application::RegisterScene("TrappistH", [](engine::Scene&) {});
    }
    void Boot(int frames = 3) {
        app.LoadSceneNow("0");
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
    }
    engine::LocalGamesService* games = nullptr;
    Application app;
};

TEST_F(StartSceneTest, FirstStartSignsInAndOpensEarth2) {
    Boot();
    EXPECT_TRUE(games->initialized());
    EXPECT_EQ(games->authenticateCalls(), 1);
    EXPECT_EQ(app.sceneName(), "Earth2");
    EXPECT_EQ(Prefs::GetInt(PrefKeys::UsePlayGames), 1);
    EXPECT_TRUE(games->reports().empty());
}

// Tower is the level to open but has no stored record, so two reports are expected, not three. The
// checks by index also fix the order, Earth2 before TrappistH.
TEST_F(StartSceneTest, SuccessReportsEveryStoredRecordOnce) {
    Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 120);
    Prefs::SetInt(PrefKeys::RecordKey("TrappistH"), 45);
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Tower");
    Boot();
    EXPECT_EQ(app.sceneName(), "Tower");
    ASSERT_EQ(games->reports().size(), 2u);
    EXPECT_EQ(games->reports()[0].leaderboardId, "leaderboard_city");
    EXPECT_EQ(games->reports()[0].score, 120);
    EXPECT_EQ(games->reports()[1].leaderboardId, "leaderboard_north_pole");
}

TEST_F(StartSceneTest, FailedSignInTurnsAutoSignInOff) {
    games->SetSignInSucceeds(false);
    engine::LogCapture log;
    Boot();
    EXPECT_TRUE(log.Contains("Login failed for some reason"));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::UsePlayGames), 0);
    // The next start does not try again.
    Application next;
    next.LoadSceneNow("0");
    next.RunFrame();
    // The count is still the 1 from Boot, since both applications talk to the same service and the
    // stored 0 stops the second attempt.
    EXPECT_EQ(games->authenticateCalls(), 1);
}

TEST_F(StartSceneTest, StaleLastLevelOpensEarth2WithWarning) {
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Mars");
    engine::LogCapture log;
    Boot();
    EXPECT_EQ(app.sceneName(), "Earth2");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Mars"), 1);
}

TEST_F(StartSceneTest, StoredNameOfAShopOrTheBootIsNoLevel) {
    // Both names belong to scenes that do load, so being a registered scene is not enough to count
    // as a level. The capture is new in each pass, so each name must give its own single warning.
    for (const char* stored : {"BoostShop", "0"}) {
        Prefs::SetString(PrefKeys::LastLoadedLevel, stored);
        engine::LogCapture log;
        Boot();
        EXPECT_EQ(app.sceneName(), "Earth2") << stored;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "names an unknown level"), 1) << stored;
    }
}

TEST_F(StartSceneTest, ShopBackKeyReturnsToLastLevel) {
    Prefs::SetString(PrefKeys::LastLoadedLevel, "TrappistH");
    app.LoadSceneNow("BoostShop");
    app.RunFrame();
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::Money), 0.0f);  // made with 0 when missing
    engine::InputEvent esc;
    esc.type = engine::InputEvent::Type::KeyDown;
    esc.key = engine::Key::Escape;
    struct OneShot : engine::InputSource {
        engine::InputEvent e;
        bool sent = false;
        void Poll(long, std::vector<engine::InputEvent>& out) override {
            // The key goes out in the first poll only; later polls add nothing, so one press
            // cannot act twice.
            if (!sent)
                out.push_back(e);
            sent = true;
        }
    } source;
    source.e = esc;
    app.SetInputSource(&source);
    app.RunFrame();
    EXPECT_EQ(app.sceneName(), "TrappistH");
}

}  // namespace
