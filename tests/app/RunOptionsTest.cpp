/*
 * Checks how a run's settings are read from the command line and how they travel through a
 * recording. ParseRunOptions fills a RunOptions from arguments, ReplayOptionsOf turns one into
 * JSON, and ApplyReplayOptions reads that JSON into the options of a replay. Both readers return
 * false and set an error text for input they refuse. The tests start from default options for each
 * case, so no value carries over from one case to the next.
 */
#include "app/RunOptions.h"

#include <gtest/gtest.h>

namespace {

using game::ApplyReplayOptions;
using game::ParseRunOptions;
using game::ReplayOptionsOf;
using game::RunOptions;

// All these options go in one command line, which also shows that they can stand together.
// --sign-in, --replay, --daily and --date are not among them; the replay test below uses those.
TEST(RunOptionsTest, ParsesEveryOption) {
    RunOptions o;
    std::string error;
    ASSERT_TRUE(ParseRunOptions({"--level",
                                 "Tower",
                                 "--seed",
                                 "42",
                                 "--data-dir",
                                 "/tmp/x",
                                 "--data",
                                 "/tmp/authored",
                                 "--window",
                                 "720x1280",
                                 "--headless",
                                 "--dt",
                                 "0.02",
                                 "--frames",
                                 "600",
                                 "--input",
                                 "in.txt",
                                 "--screenshot",
                                 "30:/tmp/a.png",
                                 "--autoplay",
                                 "--bot-skill",
                                 "0.5",
                                 "--games",
                                 "3",
                                 "--bot-stays",
                                 "--bot-shop",
                                 "--video",
                                 "none",
                                 "--video-end",
                                 "skip",
                                 "--bench",
                                 "--lang",
                                 "ru",
                                 "--dump-prefs",
                                 "--safe-area",
                                 "40,30.5,0,12",
                                 "--check-layout"},
                                o, error))
        << error;
    // The optional fields are dereferenced without a check of their own. That relies on the ASSERT
    // above, which ends the test when parsing fails.
    EXPECT_EQ(*o.level, "Tower");
    EXPECT_EQ(*o.seed, 42u);
    EXPECT_EQ(*o.dataDir, "/tmp/x");
    EXPECT_EQ(*o.authoredDataDir, "/tmp/authored");
    EXPECT_EQ(o.width, 720);
    EXPECT_EQ(o.height, 1280);
    EXPECT_TRUE(o.headless);
    EXPECT_FLOAT_EQ(o.dt, 0.02f);
    EXPECT_EQ(o.frames, 600);
    // An ASSERT, as the next two lines index the first element. The argument "30:/tmp/a.png"
    // splits at the colon into the frame and the path.
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].frame, 30);
    EXPECT_EQ(o.screenshots[0].path, "/tmp/a.png");
    EXPECT_FLOAT_EQ(o.botSkill, 0.5f);
    EXPECT_EQ(o.games, 3);
    EXPECT_TRUE(o.botStays);
    EXPECT_TRUE(o.botShop);
    // The value "none" turns videoReady off.
    EXPECT_FALSE(o.videoReady);
    EXPECT_EQ(o.videoEnd, RunOptions::VideoEnd::Skip);
    EXPECT_EQ(*o.lang, "ru");
    EXPECT_TRUE(o.dumpPrefs && o.bench && o.autoplay && o.checkLayout);
    // The four numbers fill the insets in the order given, and fractions such as 30.5 are kept.
    EXPECT_EQ(o.safeArea, (engine::ScreenInsets{40, 30.5f, 0, 12}));
}

TEST(RunOptionsTest, DataFoldersHaveTheirOldSpellings) {
    // Either spelling must fill the same two fields. The pairs take turns on fresh options, so a
    // spelling that stopped working cannot hide behind the value its twin has set.
    for (auto [player, game] :
         {std::pair{"--player-data", "--game-data"}, std::pair{"--data-dir", "--data"}}) {
        RunOptions o;
        std::string error;
        ASSERT_TRUE(ParseRunOptions({player, "/tmp/p", game, "/tmp/g"}, o, error)) << error;
        EXPECT_EQ(*o.dataDir, "/tmp/p") << player;
        EXPECT_EQ(*o.authoredDataDir, "/tmp/g") << game;
    }
}

TEST(RunOptionsTest, RejectsBadArguments) {
    // The lines fail for different reasons: an unknown option, a missing or empty value, a value
    // out of range or malformed, or options that exclude each other, such as --daily with --level.
    // A "nan" for --dt needs its own line because it compares false with everything, so a plain
    // test for "zero or less" would let it through. --bot-shop is refused alone, though the first
    // test accepts it beside --autoplay and --bot-stays.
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
                                                       {"--bot-shop"},
                                                       {"--safe-area", "40,30,0"},
                                                       {"--safe-area", "40,30,0,0,0"},
                                                       {"--safe-area", "-1,0,0,0"},
                                                       {"--safe-area", "a,0,0,0"},
                                                       // more than half of the 540x960 window
                                                       {"--safe-area", "300,300,0,0"},
                                                       {"--check-layout", "--shots", "/tmp/s"},
                                                       {"--date"},
                                                       {"--date", "2025-02-29"},
                                                       {"--date", "yesterday"},
                                                       {"--daily", "--level", "Tower"},
                                                       {"--replay", "r", "--daily"},
                                                       {"--replay", "r", "--date", "2025-01-03"}};
    for (const auto& args : bad) {
        RunOptions o;
        std::string error;
        EXPECT_FALSE(ParseRunOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
        // The message must be a single line, whatever the argument was.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// Follows one run through a recording and back: parse, record, parse the replay's own command
// line, then apply the recording on top. The later parts reuse the same recording with other game
// data, then cover a daily run and a recording that lacks a setting.
TEST(RunOptionsTest, AReplayPlaysWithTheSettingsItsRunRecorded) {
    RunOptions run;
    std::string error;
    ASSERT_TRUE(
        ParseRunOptions({"--level", "Tower", "--game-data", "/tmp/mod/./data", "--autoplay",
                         "--bot-skill", "0.25", "--games", "3", "--bot-stays", "--sign-in", "fail",
                         "--video", "none", "--video-end", "watch", "--safe-area", "40,30,0,0"},
                        run, error))
        << error;
    // The language is passed in, as this run has no --lang; the replay below must still come out
    // with "ru".
    const engine::Json recorded = ReplayOptionsOf(run, "ru", true);
    // The folder is recorded in normalised form, without the "./" it was given with.
    EXPECT_EQ(recorded["gameData"], "/tmp/mod/data");

    RunOptions replay;
    ASSERT_TRUE(ParseRunOptions({"--replay", "run.replay"}, replay, error)) << error;
    ASSERT_TRUE(ApplyReplayOptions(recorded, replay, error)) << error;
    EXPECT_EQ(*replay.level, "Tower");
    // The recorded game data is known, not taken: the replay reads the game's own data.
    EXPECT_FALSE(replay.authoredDataDir);
    EXPECT_EQ(*replay.recordedGameData, "/tmp/mod/data");
    EXPECT_EQ(*replay.lang, "ru");
    EXPECT_TRUE(replay.dev && replay.autoplay && replay.botStays && replay.signInFails);
    EXPECT_FLOAT_EQ(replay.botSkill, 0.25f);
    EXPECT_EQ(replay.games, 3);
    EXPECT_FALSE(replay.videoReady);
    EXPECT_EQ(replay.videoEnd, RunOptions::VideoEnd::Watch);
    // Where the widgets are, and so what the recorded touches hit, depends on the insets.
    EXPECT_EQ(replay.safeArea, (engine::ScreenInsets{40, 30, 0, 0}));
    // Recording the replay again must give the same JSON, so a setting that is written but not
    // read back shows up here if the run's value differs from the default. Only gameData is
    // missing, since the replay knows that folder as recordedGameData and has no authoredDataDir.
    // It is erased from a copy because the full recording is applied once more below.
    engine::Json withoutData = recorded;
    withoutData.erase("gameData");
    EXPECT_EQ(ReplayOptionsOf(replay, "ru", true), withoutData);

    // Game data given with the replay is what it plays with.
    RunOptions moved;
    ASSERT_TRUE(
        ParseRunOptions({"--replay", "run.replay", "--game-data", "/srv/data"}, moved, error));
    // Applying must leave the folder from the command line in place and still note the recorded
    // one beside it.
    ASSERT_TRUE(ApplyReplayOptions(recorded, moved, error)) << error;
    EXPECT_EQ(*moved.authoredDataDir, "/srv/data");
    EXPECT_EQ(*moved.recordedGameData, "/tmp/mod/data");
    // The daily well of its day: the replay is of that day, whenever it plays.
    RunOptions daily;
    ASSERT_TRUE(ParseRunOptions({"--daily", "--date", "2025-01-03"}, daily, error)) << error;
    RunOptions dailyReplay;
    ASSERT_TRUE(ApplyReplayOptions(ReplayOptionsOf(daily, "en", false), dailyReplay, error))
        << error;
    EXPECT_TRUE(dailyReplay.daily);
    // Must hold before the next line dereferences the date.
    ASSERT_TRUE(dailyReplay.date);
    EXPECT_EQ(dailyReplay.date->ToString(), "2025-01-03");
    // Without --date a run records the day it saw as today.
    EXPECT_EQ(recorded["date"], game::CalendarDay::Today().ToString());
    // A bot without "stays" (an earlier recording) quit after its games.
    RunOptions older;
    // Settings absent from the JSON are no error: this one holds nothing but autoplay, and its
    // missing "stays" reads as false.
    ASSERT_TRUE(ApplyReplayOptions(engine::Json::parse(R"({"autoplay":{"skill":0.7,"games":1}})"),
                                   older, error))
        << error;
    EXPECT_TRUE(older.autoplay && !older.botStays);
}

TEST(RunOptionsTest, AReplayRefusesSettingsThisGameDoesNotKnow) {
    // Each text is valid JSON, so parsing succeeds and the refusal has to come from
    // ApplyReplayOptions. The cases cover a top level that is no object, wrong types, values out
    // of range, unknown words and unknown keys, also inside autoplay. As unknown keys such as
    // "speed" are refused and not skipped, a setting newly written by ReplayOptionsOf has to be
    // known to ApplyReplayOptions as well.
    const char* bad[] = {
        R"([])",
        R"({"level":""})",
        R"({"gameData":7})",
        R"({"lang":"de"})",
        R"({"dev":"yes"})",
        R"({"signIn":true})",
        R"({"video":"later"})",
        R"({"videoEnd":"never"})",
        R"({"autoplay":{"skill":2,"games":1}})",
        R"({"autoplay":{"skill":0.5,"games":0}})",
        R"({"autoplay":{"skill":0.5,"games":1,"stays":1}})",
        R"({"autoplay":{"skill":0.5,"games":1,"fly":true}})",
        R"({"autoplay":{"skill":0.5,"games":1,"stays":false,"shop":true}})",
        R"({"safeArea":[40,30,0]})",
        R"({"safeArea":[40,30,0,-1]})",
        R"({"speed":2})",
        R"({"daily":1})",
        R"({"date":"2025-13-01"})",
    };
    for (const char* text : bad) {
        RunOptions o;
        std::string error;
        EXPECT_FALSE(ApplyReplayOptions(engine::Json::parse(text), o, error)) << text;
        // The wording is part of the check: it tells the player that the recording is at fault and
        // not the command line. Changing that phrase in the message breaks every case here.
        EXPECT_NE(error.find("the recorded setting"), std::string::npos) << text << ": " << error;
    }
}

}  // namespace
