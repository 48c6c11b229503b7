// Whole games, headless: the bot plays each planet from the opening of its level scene to a game
// over, through the session controller's commands.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "input/AutoPlayer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/storage/Prefs.h"
#include "scenes/LevelScene.h"

namespace game {
namespace {

struct Played {
    std::vector<AutoPlayResult> results;
    long frames = 0;
};

Played PlayGames(const std::string& level, uint32_t seed, int games, float skill = 0.7f) {
    engine::Prefs::SetStore(nullptr);
    engine::TimeControl::Reset();
    CameraShake::ResetState();
    engine::Random::SetSeed(seed);
    Played run;
    engine::Application app;
    AutoPlayConfig config{true, skill, 0.25f, games};
    AutoPlayer* bot = InstallAutoPlayer(app, config);
    bot->onGameOver = [&](const AutoPlayResult& r) { run.results.push_back(r); };
    app.LoadSceneNow(level);
    run.frames = app.Run(60 * 60 * 30);  // a generous cap: half an hour of game time
    return run;
}

class AutoPlayE2E : public ::testing::TestWithParam<const char*> {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    }
    static void TearDownTestSuite() { engine::Log::SetStderrLevel(engine::LogLevel::Info); }
};

TEST_P(AutoPlayE2E, BotPlaysThePlanetToAGameOverClearingLayers) {
    const Played run = PlayGames(GetParam(), 1234, 1);
    ASSERT_EQ(run.results.size(), 1u) << "no game over after " << run.frames << " frames";
    const AutoPlayResult& r = run.results[0];
    SCOPED_TRACE(r.ToJson());
    EXPECT_EQ(r.level, GetParam());
    EXPECT_GT(r.layers, 0);
    EXPECT_GT(r.pieces, 10);
    EXPECT_GT(r.score, r.pieces);  // every landing scores its cubes, clears score more
    EXPECT_GT(r.money, 0.0f);
    EXPECT_TRUE(r.end == "time" || r.end == "overflow");
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Money", -1.0f), r.money);  // stored as earned
    EXPECT_EQ(engine::Prefs::GetInt("GamesPlayed", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Planets, AutoPlayE2E, ::testing::Values("Earth2", "Tower", "TrappistH"));

TEST_F(AutoPlayE2E, SameSeedPlaysTheSameGamesAndPlaysAgainAfterGameOver) {
    const Played a = PlayGames("Earth2", 77, 2);
    const Played b = PlayGames("Earth2", 77, 2);
    ASSERT_EQ(a.results.size(), 2u);
    ASSERT_EQ(b.results.size(), 2u);
    EXPECT_EQ(a.frames, b.frames);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(a.results[i].ToJson(), b.results[i].ToJson());
    EXPECT_NE(a.results[0].ToJson(), a.results[1].ToJson());
}

}  // namespace
}  // namespace game
