// Whole games, headless: the bot plays each planet from the opening of its level scene to a game
// over, through the session controller's commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bot/AutoPlayer.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/storage/Prefs.h"
#include "scenes/LevelScene.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostPurchases.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"

namespace game {
namespace {

struct Played {
    std::vector<AutoPlayResult> results;
    long frames = 0;
};

// Plays `games` games in a row on `level`; `scenery` adds the planet's decorative world (which
// draws from the same random sequence as the game).
Played PlayGames(const std::string& level, uint32_t seed, int games, bool scenery,
                 bool shop = false) {
    // Each run as a fresh process: an empty preference store and nothing of the earlier run.
    engine::Globals::Reset(engine::GlobalScope::Process);
    SetLevelSceneryEnabled(scenery);
    engine::Random::SetSeed(seed);
    Played run;
    engine::Application app;
    AutoPlayConfig config{true, 0.7f, games};
    config.shop = shop;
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
        ASSERT_TRUE(BoostCatalogue::loaded() || BoostCatalogue::Load(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    }
    static void TearDownTestSuite() { engine::Log::SetStderrLevel(engine::LogLevel::Info); }
};

TEST_P(AutoPlayE2E, BotPlaysThePlanetToGameOverClearingLayersAndPlaysAgain) {
    const Played run = PlayGames(GetParam(), 1234, 2, false);
    ASSERT_EQ(run.results.size(), 2u)
        << "only " << run.results.size() << " games in " << run.frames << " frames";
    float earned = 0.0f;
    for (const AutoPlayResult& r : run.results) {
        SCOPED_TRACE(r.ToJson());
        EXPECT_EQ(r.level, GetParam());
        EXPECT_GT(r.layers, 0);
        EXPECT_GT(r.pieces, 10);
        EXPECT_GT(r.score, r.pieces);  // every landing scores its cubes, clears score more
        EXPECT_GT(r.money, 0.0f);
        EXPECT_TRUE(r.end == "time" || r.end == "overflow");
        earned += r.money;
    }
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat("Money", -1.0f), earned);  // stored as earned
    EXPECT_EQ(engine::Prefs::GetInt("GamesPlayed", 0), 2);
    EXPECT_GE(engine::Prefs::GetInt("Record" + std::string(GetParam()) + "Score", 0),
              std::max(run.results[0].score, run.results[1].score));
}

INSTANTIATE_TEST_SUITE_P(Planets, AutoPlayE2E, ::testing::Values("Earth2", "Tower", "TrappistH"));

TEST_F(AutoPlayE2E, SameSeedPlaysTheSameGameWithTheScenery) {
    const Played a = PlayGames("Earth2", 77, 1, true);
    const Played b = PlayGames("Earth2", 77, 1, true);
    ASSERT_EQ(a.results.size(), 1u);
    ASSERT_EQ(b.results.size(), 1u);
    EXPECT_EQ(a.frames, b.frames);
    EXPECT_EQ(a.results[0].ToJson(), b.results[0].ToJson());
    EXPECT_GT(a.results[0].layers, 0);
}

TEST_F(AutoPlayE2E, WithTheShopTheBotBuysBoostsWithWhatItEarnsAndUsesThem) {
    const Played run = PlayGames("Earth2", 1234, 3, false, true);
    ASSERT_EQ(run.results.size(), 3u);
    // The purchases replayed on a copy of the catalogue give what they cost.
    BoostItemList replay = BoostCatalogue::MakeWorkingCopy();
    float earned = 0.0f, spent = 0.0f;
    int bombsBought = 0, used = 0;
    for (const AutoPlayResult& r : run.results) {
        SCOPED_TRACE(r.ToJson());
        earned += r.money + r.video;
        used += r.boostsUsed;
        for (const std::string& name : r.bought) {
            BoostItem* item = BoostsDocument::GetBoostItemByName(replay, name);
            ASSERT_NE(item, nullptr) << name;
            const size_t at =
                static_cast<size_t>(std::find_if(replay.begin(), replay.end(),
                                                 [&](const auto& i) { return i.get() == item; }) -
                                    replay.begin());
            spent += static_cast<float>(BoostPurchases::PriceAt(replay, at));
            if (auto* c = dynamic_cast<BuyableBoostItem*>(item))
                ++c->count;
            else
                ++dynamic_cast<BoostWithLevels&>(*item).currentLevel;
            bombsBought += name == "Bomb";
        }
    }
    // A good first game pays for the first bomb, and bought bombs are used in later games.
    ASSERT_FALSE(run.results[0].bought.empty());
    EXPECT_EQ(run.results[0].bought[0], "Bomb");
    EXPECT_GE(used, 1);
    EXPECT_NEAR(engine::Prefs::GetFloat("Money", -1.0f), earned - spent, 0.01f);
    EXPECT_NEAR(run.results.back().balance, earned - spent, 0.01f);
    // What is left is stored, selected for play.
    BoostItemList stored = BoostCatalogue::MakeWorkingCopy();
    ASSERT_TRUE(BoostsDocument::LoadInto(stored));
    const auto* bomb = BoostsDocument::Get<BuyableBoostItem>(stored, "Bomb");
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->count, bombsBought - used);
    EXPECT_TRUE(bomb->isSelected);
}

}  // namespace
}  // namespace game
