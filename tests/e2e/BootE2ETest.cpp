// The real binary, run the way CI and players run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameBinary.h"

namespace {

namespace fs = std::filesystem;

using game::BinaryRun;
using game::ReadText;
using game::RunGame;

// Runs the game binary against a data folder set up before each test and deleted after it, and
// judges it from outside: by exit status, stored preferences and cubewell.log. Runs within one
// test share the folder, so a second start finds what the first one stored, and Prefs and Log are
// read after the run they check.
class BootE2E : public ::testing::Test {
  protected:
    void SetUp() override { dir = game::FreshTestFolder("e2e"); }
    void TearDown() override { fs::remove_all(dir); }
    nlohmann::json Prefs() { return game::DumpedPrefs("--data-dir " + dir.string()); }
    std::string Log() { return ReadText(dir / "cubewell.log"); }
    fs::path dir;
};

TEST_F(BootE2E, FirstStartOpensEarth2AndRemembersIt) {
    BinaryRun r = RunGame("--headless --frames 600 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0);
    nlohmann::json prefs = Prefs();
    // Stops here unless the dump is an object; below that, a missing key reads as null and fails
    // its comparison instead of throwing.
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["LastLoadedLevel"]["type"], "string");
    EXPECT_EQ(prefs["LastLoadedLevel"]["value"], "Earth2");
    EXPECT_EQ(prefs["UsePlayGames"]["type"], "int");
    EXPECT_EQ(prefs["UsePlayGames"]["value"], 1);
    std::string log = Log();
    EXPECT_NE(log.find("Scene loaded: 0"), std::string::npos);
    EXPECT_NE(log.find("Scene loaded: Earth2"), std::string::npos);
}

TEST_F(BootE2E, NextBootReopensTheLevelPlayedLast) {
    ASSERT_EQ(RunGame("--headless --frames 30 --level Tower --data-dir " + dir.string()).status, 0);
    ASSERT_EQ(RunGame("--headless --frames 30 --data-dir " + dir.string()).status, 0);
    EXPECT_EQ(Prefs()["LastLoadedLevel"]["value"], "Tower");
    std::string log = Log();
    // The log holds both boots, and the first one loaded Tower by argument. Searching from the
    // last "Scene loaded: 0" makes the match below come from the second boot.
    size_t second = log.rfind("Scene loaded: 0");
    ASSERT_NE(second, std::string::npos);
    EXPECT_NE(log.find("Scene loaded: Tower", second), std::string::npos);
}

TEST_F(BootE2E, CorruptPreferencesAreMovedAsideAndTheGameStarts) {
    // The inner block closes the stream, so the junk is on disk before the game opens the file.
    fs::create_directories(dir);
    {
        std::ofstream junk(dir / "prefs.sqlite", std::ios::binary);
        junk << "this is not a database, it is a shopping list";
    }
    ASSERT_EQ(RunGame("--headless --frames 30 --data-dir " + dir.string()).status, 0);
    bool keptAside = false;
    // rfind from position 0 matches only at the start of the name, so whatever follows the hyphen
    // is accepted.
    for (auto& entry : fs::directory_iterator(dir))
        keptAside |= entry.path().filename().string().rfind("prefs.sqlite.corrupt-", 0) == 0;
    EXPECT_TRUE(keptAside);
    EXPECT_NE(Log().find("[ERROR]"), std::string::npos);
    EXPECT_EQ(Prefs()["LastLoadedLevel"]["value"], "Earth2");
}

TEST_F(BootE2E, BadArgumentsExitWithStatus2) {
    for (const char* args :
         {"--level Mars --headless", "--frames -3", "--nonsense", "--window 3"}) {
        BinaryRun r = RunGame(std::string(args) + " --data-dir " + dir.string());
        EXPECT_EQ(r.status, 2) << args;
    }
}

// Waiting for the level's log line keeps the signal from landing during startup. Status 0 and the
// quit line together show a normal exit.
TEST_F(BootE2E, SigtermIsAnOrderlyQuit) {
    // Once the level is up, the process is asked to end.
    ASSERT_EQ(game::RunGameUntilLoggedThenTerm({"--headless", "--data-dir", dir.string()},
                                               dir / "cubewell.log", "Scene loaded: Earth2", 5000),
              0);
    EXPECT_NE(Log().find("Quit after"), std::string::npos);
}

}  // namespace
