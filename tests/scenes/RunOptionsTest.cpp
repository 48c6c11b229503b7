/*
 * Checks how command-line arguments become a RunOptions. Each call passes ParseRunOptions a list
 * that starts straight with an option, plus a new RunOptions and an error string to fill. One test
 * reads the fields back after a long accepted list, one compares two spellings of the folder
 * options, and the last expects refusal with a message.
 */
#include "scenes/RunOptions.h"

#include <gtest/gtest.h>

namespace {

using game::ParseRunOptions;
using game::RunOptions;

TEST(RunOptionsTest, ParsesEveryOption) {
    RunOptions o;
    std::string error;
    // ASSERT stops the test on a refused list, since the checks below dereference fields such as
    // level and seed that may then be unset. The list leaves out --offscreen, which is refused
    // beside --headless, and pairs --bot-shop with --autoplay, as --bot-shop alone is refused.
    ASSERT_TRUE(ParseRunOptions({"--level",     "Tower",        "--seed",        "42",
                                 "--data-dir",  "/tmp/x",       "--data",        "/tmp/authored",
                                 "--window",    "720x1280",     "--headless",    "--dt",
                                 "0.02",        "--frames",     "600",           "--input",
                                 "in.txt",      "--screenshot", "30:/tmp/a.png", "--autoplay",
                                 "--bot-skill", "0.5",          "--games",       "3",
                                 "--bot-stays", "--bot-shop",   "--video",       "none",
                                 "--video-end", "skip",         "--bench",       "--lang",
                                 "ru",          "--dump-prefs"},
                                o, error))
        << error;
    EXPECT_EQ(*o.level, "Tower");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.authoredDataDir, "/tmp/authored");
    // One value fills two fields, width first: "720x1280" gives 720 and 1280.
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.frames, 600);
    // The size must hold before element 0 is read. "30:/tmp/a.png" splits at the colon into frame
    // 30 and the path; a bare "5" is refused below.
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].frame, 30);
    EXPECT_EQ(o.screenshots[0].path, "/tmp/a.png");
    EXPECT_FLOAT_EQ(o.botSkill, 0.5f);
    EXPECT_EQ(o.games, 3);
    EXPECT_TRUE(o.botStays);
    EXPECT_TRUE(o.botShop);
    EXPECT_FALSE(o.videoReady);
    EXPECT_EQ(o.videoEnd, RunOptions::VideoEnd::Skip);
    EXPECT_EQ(*o.lang, "ru");
    EXPECT_TRUE(o.dumpPrefs && o.bench && o.autoplay);
}

TEST(RunOptionsTest, DataFoldersHaveTheirOldSpellings) {
    for (auto [player, game] :
         {std::pair{"--player-data", "--game-data"}, std::pair{"--data-dir", "--data"}}) {
        // New in each round, so a folder stored under the first spelling cannot satisfy the check
        // of the second.
        RunOptions o;
        std::string error;
        ASSERT_TRUE(ParseRunOptions({player, "/tmp/p", game, "/tmp/g"}, o, error)) << error;
        EXPECT_EQ(*o.dataDir, "/tmp/p") << player;
        EXPECT_EQ(*o.authoredDataDir, "/tmp/g") << game;
    }
}

TEST(RunOptionsTest, RejectsBadArguments) {
    // The cases cover an unknown option, missing or empty values, malformed or out-of-range ones,
    // and options that clash or cannot stand alone. "nan" needs its own case beside "0" because
    // comparisons such as dt <= 0 are false for NaN.
    const std::vector<std::vector<std::string>> bad = {{"--frobnicate"},
                                                       {"--level"},
                                                       {"--data"},
                                                       {"--data", ""},
                                                       {"--seed", "-1"},
                                                       {"--window", "100"},
                                                       {"--window", "0x0"},
                                                       {"--dt", "0"},
                                                       {"--dt", "nan"},
                                                       {"--frames", "ten"},
                                                       {"--screenshot", "5"},
                                                       {"--bot-skill", "1.5"},
                                                       {"--games", "0"},
                                                       {"--lang", "de"},
                                                       {"--headless", "--offscreen"},
                                                       {"--game-data", ""},
                                                       {"--player-data"},
                                                       {"--video", "maybe"},
                                                       {"--video-end"},
                                                       {"--video-end", "later"},
                                                       {"--bot-shop"}};
    for (const auto& args : bad) {
        RunOptions o;
        // Starts empty for each case, so the text found below comes from this call.
        std::string error;
        EXPECT_FALSE(ParseRunOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message must fit on one line.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

}  // namespace
