// The balance report: percentiles and star shares of bot games against the planets' thresholds,
// what the money per game buys, and the tool itself on a tiny run of the real game.

#include "BalanceReport.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

using tools::BalanceReport;
using tools::BotGame;

TEST(BalanceReportTest, PercentilesInterpolateBetweenNeighbours) {
    struct Case {
        std::vector<double> sorted;
        double p, want;
    };
    for (const Case& c : {Case{{}, 0.5, 0.0}, Case{{7}, 0.9, 7.0}, Case{{10, 20}, 0.5, 15.0},
                          Case{{10, 20, 30, 40, 50}, 0.1, 14.0}, Case{{10, 20, 30}, 1.0, 30.0},
                          Case{{10, 20, 30}, 0.0, 10.0}})
        EXPECT_DOUBLE_EQ(tools::Percentile(c.sorted, c.p), c.want) << c.sorted.size() << " " << c.p;
}

TEST(BalanceReportTest, ReadsTheGamesLinesAndRefusesOthers) {
    BotGame g;
    std::string error;
    ASSERT_TRUE(BotGame::Parse(R"({"level":"Tower","score":1267,"layers":38,"money":301.5,)"
                               R"("pieces":210,"seconds":408.96,"end":"time"})",
                               0.7f, g, &error))
        << error;
    EXPECT_EQ(g.level, "Tower");
    EXPECT_EQ(g.score, 1267);
    EXPECT_FLOAT_EQ(g.money, 301.5f);
    EXPECT_FLOAT_EQ(g.seconds, 408.96f);
    EXPECT_FLOAT_EQ(g.skill, 0.7f);
    BotGame back;  // the line the tool writes with --lines reads back the same
    ASSERT_TRUE(BotGame::Parse(g.ToJson(), 0.7f, back, &error)) << error;
    EXPECT_EQ(back.ToJson(), g.ToJson());
    EXPECT_NE(g.ToJson().find("\"skill\":0.7,"), std::string::npos) << g.ToJson();
    for (const char* bad : {"Autoplay: skill 0.7", R"({"level":"Tower"})",
                            R"({"level":1,"score":1,"layers":1,"money":1,"pieces":1,)"
                            R"("seconds":1,"end":"time"})"}) {
        EXPECT_FALSE(BotGame::Parse(bad, 0.7f, g, &error)) << bad;
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

class BalanceReportFixture : public ::testing::Test {
  protected:
    static game::LevelInShop Planet(const char* name, int price, int openRecord,
                                    std::vector<float> stars) {
        game::LevelInShop p;
        p.sceneName = name;
        p.price = price;
        p.openRecord = openRecord;
        p.levelSetting.starsHighscore = std::move(stars);
        return p;
    }
    static BotGame Game(const char* level, float skill, int score, float money, float seconds,
                        const char* end = "time") {
        BotGame g;
        g.level = level;
        g.skill = skill;
        g.score = score;
        g.money = money;
        g.seconds = seconds;
        g.end = end;
        return g;
    }
    BalanceReport Report() {
        game::SkinSetData classic, stone;
        classic.name = "Classic";
        classic.purchased = true;
        stone.name = "Stone";
        stone.price = 300;
        BalanceReport r({Planet("Near", 0, 0, {100, 200, 300}), Planet("Far", 500, 200, {1, 2, 3})},
                        {classic, stone}, {0.5f, 0.9f});
        // Near at 0.5: four games, 100 money each, 2 to 5 minutes.
        r.Add(Game("Near", 0.5f, 50, 100, 120));
        r.Add(Game("Near", 0.5f, 100, 100, 180));
        r.Add(Game("Near", 0.5f, 200, 100, 240, "overflow"));
        r.Add(Game("Near", 0.5f, 299, 100, 300));
        r.Add(Game("Near", 0.9f, 400, 150, 240));
        r.Add(Game("Moon", 0.5f, 1, 1, 1));  // not a planet of the report
        r.Add(Game("Near", 0.6f, 1, 1, 1));  // nor a skill of it
        return r;
    }
};

TEST_F(BalanceReportFixture, StarsCountScoresAtOrAboveEachThreshold) {
    const BalanceReport r = Report();
    EXPECT_EQ(r.ignored(), 2);
    const BalanceReport::Cell c = r.Figures("Near", 0.5f);
    EXPECT_EQ(c.games, 4);
    EXPECT_DOUBLE_EQ(c.score[2], 150.0);  // median of 50, 100, 200, 299
    EXPECT_DOUBLE_EQ(c.starShare[0], 0.75);
    EXPECT_DOUBLE_EQ(c.starShare[1], 0.5);
    EXPECT_DOUBLE_EQ(c.starShare[2], 0.0);  // 299 is short of 300
    EXPECT_DOUBLE_EQ(c.recordShare, 0.5);   // Far opens with a record of 200 on Near
    EXPECT_DOUBLE_EQ(c.minutesMedian, 3.5);
    EXPECT_DOUBLE_EQ(c.moneyMean, 100.0);
    EXPECT_DOUBLE_EQ(c.moneyPerMinute, 400.0 / 14.0);
    EXPECT_DOUBLE_EQ(c.overflowShare, 0.25);
    EXPECT_EQ(r.Figures("Far", 0.5f).games, 0);
}

TEST_F(BalanceReportFixture, TheTableSaysWhatTheMoneyOfAGameBuys) {
    const BalanceReport r = Report();
    EXPECT_DOUBLE_EQ(r.GamesToEarn(500, "Near", 0.5f), 5.0);
    EXPECT_DOUBLE_EQ(r.GamesToEarn(0, "Far", 0.5f), 0.0);
    EXPECT_DOUBLE_EQ(r.GamesToEarn(300, "Far", 0.5f), -1.0);  // no games there: unknown

    const std::string text = r.Render();
    EXPECT_NE(text.find("Near: well 6x15x6, clock 120 s + 10 s a layer, fall speed 3, money x1, "
                        "stars 100 / 200 / 300"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("  0.5     4 |    65   "), std::string::npos) << text;  // p10 of 4 games
    // Far: 5 games at 0.5 and 4 (150 a game, rounded up) at 0.9; half the games at 0.5 and
    // every one at 0.9 reach its record.
    EXPECT_NE(text.find("Far             500  200 on Near                5 / 4                    "
                        "5 / 4                    50% / 100%"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("Stone           300  3 / 2                    - / -"), std::string::npos)
        << text;
    EXPECT_NE(text.find("owned from the start"), std::string::npos);
}

// The tool itself: one game on one planet, played by the real game in a process of its own.
TEST(BalanceToolTest, PlaysTheGamesAndPrintsTheTable) {
    const std::string cmd = std::string(CUBEWELL_BALANCE_BINARY) +
                            " --games 1 --skills 0.7 --levels Earth2 --jobs 1 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        out.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << out;
    EXPECT_NE(out.find("Balance of 1 bot games per planet and skill"), std::string::npos) << out;
    EXPECT_NE(out.find("  0.7     1 |"), std::string::npos) << out;
    EXPECT_NE(out.find("Games to afford, at skill 0.7"), std::string::npos) << out;
}

}  // namespace
