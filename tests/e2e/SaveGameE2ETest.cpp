// A game interrupted by the app closing, or by the process being told to end, is there again on
// the next start: the real binary, a scripted player, and the stored game compared as text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameBinary.h"
#include "e2e/PlayerData.h"

namespace {

namespace fs = std::filesystem;

// Starts play, moves and drops pieces, turns the camera, then opens the pause menu with the back
// key: from then on the game stands still, so whenever the process ends the same game is saved.
constexpr const char* kScript =
    "10 tap 0.5 0.55\n"
    "90 key Right down\n91 key Right up\n"
    "100 key Q down\n101 key Q up\n"
    "130 key Space down\n131 key Space up\n"
    "260 key Left down\n261 key Left up\n"
    "280 key Space down\n281 key Space up\n"
    "420 key Escape down\n421 key Escape up\n";

class SaveGameE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = game::FreshTestFolder("save");
        game::MarkTutorialSeen(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Script(const std::string& ending) {
        const fs::path path = dir / "input.txt";
        std::ofstream(path) << kScript << ending;
        return path.string();
    }
    // Runs the game to its end; returns the exit status.
    int Run(const std::string& args) {
        return game::RunGameQuietly("--headless --player-data " + dir.string() + " " + args);
    }
    // The stored game of a level, as text ("" when there is none).
    std::string Stored(const std::string& level) {
        const nlohmann::json prefs = game::DumpedPrefs("--player-data " + dir.string());
        const std::string key = "LevelSave" + level;
        if (!prefs.is_object() || !prefs.contains(key))
            return "";
        return prefs[key]["value"].get<std::string>();
    }
    std::string Log() { return game::ReadText(dir / "cubewell.log"); }

    // A game in play: pieces landed, the camera turned, score and clock part-way.
    static void ExpectAGameInPlay(const std::string& text) {
        const nlohmann::json game = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(game.is_object()) << text;
        EXPECT_GE(game["Items"].size(), 2u);
        EXPECT_GT(game["Score"].get<float>(), 0.0f);
        EXPECT_EQ(game["CameraRot"]["y"].get<float>(), 90.0f);
        EXPECT_LT(game["timeToEnd"].get<float>(), 120.0f);
        EXPECT_EQ(game["blocksLowered"].get<int>(), 2);
    }

    // The next start resumes the stored game behind touch-to-play: a few frames later, and
    // quit again, the stored game is the same text.
    void ExpectResumedUnchanged(const std::string& text) {
        ASSERT_EQ(Run("--frames 90"), 0);
        EXPECT_EQ(Stored("Earth2"), text);
        const std::string log = Log();
        EXPECT_NE(log.find("Resumed the saved game of Earth2"), std::string::npos);
        EXPECT_EQ(log.find("is damaged"), std::string::npos);
    }

    fs::path dir;
};

TEST_F(SaveGameE2E, AGameLeftByQuittingResumesIdentically) {
    ASSERT_EQ(Run("--level Earth2 --seed 11 --input " + Script("520 quit\n")), 0);
    const std::string text = Stored("Earth2");
    ExpectAGameInPlay(text);
    ExpectResumedUnchanged(text);
}

TEST_F(SaveGameE2E, AGameEndedBySigtermResumesIdentically) {
    // The same game left by quitting, for comparison.
    ASSERT_EQ(Run("--level Earth2 --seed 11 --input " + Script("520 quit\n")), 0);
    const std::string byQuit = Stored("Earth2");
    fs::remove(dir / "prefs.sqlite");
    fs::remove(dir / "prefs.sqlite-wal");
    fs::remove(dir / "prefs.sqlite-shm");
    fs::remove(dir / "cubewell.log");
    game::MarkTutorialSeen(dir);

    const std::string script = Script("");
    // The back key saves while it is held: once that is in the log, the game stands still.
    ASSERT_EQ(
        game::RunGameUntilLoggedThenTerm({"--headless", "--level", "Earth2", "--seed", "11",
                                          "--input", script, "--player-data", dir.string()},
                                         dir / "cubewell.log", "Saved the running game", 10000),
        0);

    const std::string text = Stored("Earth2");
    EXPECT_EQ(text, byQuit);
    ExpectAGameInPlay(text);
    ExpectResumedUnchanged(text);
}

}  // namespace
