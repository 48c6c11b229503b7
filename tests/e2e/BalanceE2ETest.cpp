// The shipped level data keeps the balance it was tuned to: bot games of the real binary at skill
// 0.7, a few per planet, last 2 to 5 minutes, and the typical game earns the first star but not
// the third; and skill shows in the score, the better player scoring more on every planet.
// Medians of a fixed set of games: a change of the data, the rules or the bot that moves them
// shows here, and the balance report (tools/balance) tells by how much.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BalanceReport.h"
#include "BotRunner.h"
#include "core/AuthoredData.h"

namespace {

TEST(BalanceE2E, AtSkill07GamesLastTwoToFiveMinutesWithAMedianBetweenStarsAndSkillRaisesIt) {
    std::string error;
    ASSERT_TRUE(game::AuthoredData::loaded() || game::LoadAuthoredData(&error)) << error;
    tools::BotRun run;
    run.game = CUBEWELL_BINARY;
    run.gameData = CUBEWELL_DATA_DIR;
    run.skills = {0.5f, 0.7f, 0.9f};
    run.games = 10;
    run.gamesPerProcess = 5;
    run.jobs = 6;
    const std::vector<game::LevelInShop>& planets = game::AuthoredData::Planets().levels;
    for (const game::LevelInShop& p : planets)
        run.levels.push_back(p.sceneName);

    std::vector<tools::BotGame> games;
    std::vector<std::string> errors;
    ASSERT_TRUE(tools::BotRunner::Play(run, games, errors)) << errors.front();
    tools::BalanceReport report(planets, {}, run.skills);
    for (const tools::BotGame& g : games)
        report.Add(g);
    for (const game::LevelInShop& p : planets) {
        SCOPED_TRACE(p.sceneName);
        const tools::BalanceReport::Cell c = report.Figures(p.sceneName, 0.7f);
        ASSERT_EQ(c.games, 10);
        EXPECT_GE(c.minutesMedian, 2.0);
        EXPECT_LE(c.minutesMedian, 5.0);
        const std::vector<float>& stars = p.levelSetting.starsHighscore;
        ASSERT_EQ(stars.size(), 3u);
        EXPECT_GE(c.score[2], stars[0]);
        EXPECT_LT(c.score[2], stars[2]);
        // The median game of each skill beats the one of the skill below by a clear margin.
        const double below = report.Figures(p.sceneName, 0.5f).score[2];
        const double above = report.Figures(p.sceneName, 0.9f).score[2];
        EXPECT_GT(c.score[2], below * 1.1);
        EXPECT_GT(above, c.score[2] * 1.1);
    }
}

}  // namespace
