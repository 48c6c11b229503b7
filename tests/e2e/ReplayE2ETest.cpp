// The real binary recording runs and playing them back: a bot's games and a scripted player's
// game (through the tutorial and the sponsor screen, left in the middle of a game) replay to the
// same result lines and the same saved game, an offscreen run to the same
// pictures, a window run from its wall-clock frame times; every run keeps its replay, the last
// few of them; a crash in a development build names its replay; a replay reads the game's own
// data unless given other; newer, damaged and tampered replays are refused or reported.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/AuthoredData.h"
#include "e2e/GameBinary.h"
#include "e2e/InputScript.h"
#include "e2e/PlayScreenSpots.h"
#include "e2e/PlayerData.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/TutorialTemplates.h"
#include "session/UIController.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using RunResult = BinaryRun;
using Script = InputScript;

constexpr glm::vec2 kTouchToPlay{0.5f, 0.55f};

// The frame of a log's first game over, or -1.
long GameOverFrame(const std::string& log) {
    static const std::regex line(R"(Game over on \w+ at frame (\d+))");
    std::smatch m;
    return std::regex_search(log, m, line) ? std::stol(m[1]) : -1;
}

// What a run's log says of the tutorial, the sponsor screen, the bonus, game overs and saved
// games, one line each: the same in a run and its replay.
std::string Milestones(const std::string& log) {
    std::istringstream in(log);
    std::string out;
    for (std::string line; std::getline(in, line);)
        for (const char* part : {"Tutorial ", "Sponsor screen", "Video bonus", "Game over on ",
                                 "Saved the running game", "Stars: "})
            if (line.find(part) != std::string::npos) {
                out += line + '\n';
                break;
            }
    return out;
}

// Where the scripts tap: a tutorial page's OK, and the video offer and play again of the
// game-over panel.
struct Spots {
    glm::vec2 ok, video, again;
};

class ReplayE2E : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PrepareLevelScenes());
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        TutorialTemplates::Register();
        auto endTheGame = [](UIController& ui) {
            ui.menus->TouchToPlayBtn();
            ui.GameOver();
        };
        spots.ok = PlayScreenSpot(
            "OkBtn",
            [](UIController& ui) {
                engine::Instantiate(*engine::Resources::Load("Tutorial/Page"), ui.node());
            },
            kSettled);
        spots.video = PlayScreenSpot(
            "VideoAdsBtn",
            [endTheGame](UIController& ui) {
                ui.counters->AddMoney(40.0f);  // the offer is made: the panel has room for it
                endTheGame(ui);
            },
            kSettled);
        // Play again after the video: the offer is gone and the panel has closed up.
        spots.again = PlayScreenSpot("AgainBtn", endTheGame, kSettled);
    }
    static void TearDownTestSuite() {
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
        engine::Prefs::SetStore(nullptr);
    }
    // Runs the game with `args` (a shell command line's words).
    RunResult Run(const std::string& args) {
        return RunGameKeepingErrors(args, temp.File("stderr.txt"));
    }
    // The stored preferences of a data folder, as --dump-prefs prints them.
    std::string Prefs(const std::string& dir) {
        RunResult r = Run("--dump-prefs --player-data " + dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    std::string Dir(const std::string& name) { return temp.File(name); }

    // A copy of the game data whose first level is a well of 3 x 8 x 3 with single cubes that
    // wait above the well until they are dropped: a script knows where every cube goes.
    std::string SmallWellData() {
        const fs::path root = temp.File("data");
        fs::copy(CUBEWELL_DATA_DIR, root, fs::copy_options::recursive);
        const fs::path level = root / "levels" / "Earth2.json";
        nlohmann::json j = nlohmann::json::parse(ReadText(level));
        j["fieldSize"] = {3, 8, 3};
        j["cameraHeight"] = 15;
        j["speedFall"] = 20;
        j["startTime"] = 600;
        std::ofstream(level) << j.dump(2);
        std::ofstream(root / "figures" / "Earth2.json")
            << R"({"figures": [{"name": "Cube", "minBlocksLowered": 0, "rotated": false,
                                "cubes": [[0, 0, 0]]}]})";
        return root.string();
    }

    // Records a run in `recorded` and replays it in `replayed`: both report the same lines and
    // leave the same stored game. Returns the recording's stdout.
    // `replayArgs` are given to the replay as well (the game data it needs).
    std::string RecordAndReplay(const std::string& args, const std::string& recorded,
                                const std::string& replayed, const std::string& replayArgs = "") {
        const std::string file = temp.File(replayed + ".replay");
        RunResult a = Run(args + " --player-data " + Dir(recorded) + " --record " + file);
        EXPECT_EQ(a.status, 0) << a.err;
        RunResult b =
            Run("--replay " + file + " --player-data " + Dir(replayed) + " " + replayArgs);
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(b.out, a.out);
        EXPECT_EQ(Prefs(Dir(replayed)), Prefs(Dir(recorded)));
        return a.out;
    }
    TempDir temp;
    // The frames the play screen runs before a spot is read: its panels have slid in.
    static constexpr int kSettled = 30;
    static inline Spots spots;
};

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ReplayE2E, ADailyGameReplaysToTheSameResultAndTheSameAttempt) {
    // Recorded without --date, on whatever day the test runs: the replay plays that day's well,
    // and leaves the same result of the day's attempt and the same streak.
    const std::string out =
        RecordAndReplay("--headless --daily --autoplay --seed 8", "dailyPlayed", "dailyReplayed");
    EXPECT_NE(out.find("\"level\":\"Daily\""), std::string::npos) << out;
    EXPECT_NE(Prefs(Dir("dailyReplayed")).find("DailyResultDay"), std::string::npos);
}

TEST_F(ReplayE2E, BotGamesReplayToTheSameResultsAndTheSameSavedGame) {
    // A new player's two games in a row (the bot reads and confirms the tutorial's pages, the
    // second game comes after the play-again button), then runs on the same folder that start
    // from the progress of the first: the replays start from it too. The last one leaves in the
    // middle of a game, which is saved.
    const std::string first =
        RecordAndReplay("--headless --autoplay --seed 21 --games 2", "played", "first");
    EXPECT_EQ(Lines(first), 2) << first;
    EXPECT_NE(ReadText(temp.File("first.replay")).find(R"("cmd":"confirm")"), std::string::npos);
    const std::string next = RecordAndReplay(
        "--headless --autoplay --seed 5 --level Tower "
        "--bot-skill 0.3",
        "played", "next");
    EXPECT_EQ(Lines(next), 1) << next;
    EXPECT_NE(next.find("\"level\":\"Tower\""), std::string::npos) << next;
    EXPECT_NE(Prefs(Dir("next")).find("\"RecordTowerScore\""), std::string::npos);
    const std::string left =
        RecordAndReplay("--headless --autoplay --seed 8 --frames 3000", "played", "left");
    EXPECT_EQ(Lines(left), 0) << left;
    EXPECT_NE(Prefs(Dir("left")).find("\"LevelSave"), std::string::npos);
    // The game left running is held against the recording too: a replay whose game came out
    // otherwise is reported.
    const std::string leftText = ReadText(temp.File("left.replay"));
    const std::string score = R"(\"score\":)";
    const size_t at = leftText.rfind(score);
    ASSERT_NE(at, std::string::npos);
    EXPECT_NE(leftText.find(R"(\"end\":\"left\")", at), std::string::npos);
    const std::string tampered = temp.File("left-tampered.replay");
    std::ofstream(tampered) << leftText.substr(0, at) + score + "77777" +
                                   leftText.substr(leftText.find(',', at));
    const RunResult otherwise = Run("--replay " + tampered);
    EXPECT_EQ(otherwise.status, 3) << otherwise.err;
    EXPECT_NE(otherwise.err.find("the replay did not play back as recorded: frame 3000"),
              std::string::npos)
        << otherwise.err;
    // The next run goes on with the saved game; so does its replay.
    const std::string resumed =
        RecordAndReplay("--headless --autoplay --seed 9", "played", "resumed");
    EXPECT_EQ(Lines(resumed), 1) << resumed;
    EXPECT_NE(ReadText(Dir("played") + "/cubewell.log").rfind("Resumed the saved game of "),
              std::string::npos);
}

TEST_F(ReplayE2E, AScriptedGameReplaysToTheSameResultAndTheSameSavedGame) {
    // A new player's first game by the input script, in a small well of single cubes (each
    // enters the middle column, the arrow keys move it a column, Space drops it): the tutorial's
    // pages confirmed and done, which complete on real seconds; a layer cleared; pause and
    // resume; quick drops until the well overflows. Then the video offer watched on the sponsor
    // screen (real seconds too), play again, and the app left in the middle of the second game,
    // which is saved.
    const std::string data = SmallWellData();
    Script script;
    script.Tap(60, kTouchToPlay);
    // Welcome; moving (the cube goes right); rolling (left); the camera (up); the quick drop
    // (down); then the four corners fill the bottom layer, which clears.
    script.Tap(360, spots.ok);
    script.Key(370, "Space");
    script.Tap(500, spots.ok);
    script.Key(510, "Left");
    script.Key(520, "Right");
    script.Key(530, "Right");
    script.Key(545, "Space");
    script.Tap(680, spots.ok);
    script.Key(690, "W");
    script.Key(700, "S");
    script.Key(710, "Left");
    script.Key(720, "Space");
    script.Tap(850, spots.ok);
    script.Key(855, "Q");
    script.Key(865, "E");
    script.Key(880, "Up");
    script.Key(885, "Space");
    script.Tap(1030, spots.ok);
    script.Key(1050, "Down");
    script.Key(1055, "Space");
    script.Tap(1200, spots.ok);
    long f = 1210;
    for (auto [a, b] :
         {std::pair{"Up", "Left"}, {"Up", "Right"}, {"Down", "Left"}, {"Down", "Right"}}) {
        script.Key(f, a);
        script.Key(f + 5, b);
        script.Key(f + 10, "Space");
        f += 120;
    }
    script.Tap(1800, spots.ok);  // the clock
    script.Tap(1960, spots.ok);  // good luck
    script.Lines("2000 pause", "2060 resume");
    // The frame the well overflows, from a first run (the same script plays the same game).
    const std::string args = "--headless --seed 5 --game-data " + data;
    Script probe = script;
    probe.QuickDrops(2100, 6000);
    const RunResult first = Run(args + " --frames 6000 --player-data " + Dir("probe") +
                                " --input " + probe.Write(temp.File("probe.txt")));
    ASSERT_EQ(first.status, 0) << first.err;
    const long over = GameOverFrame(ReadText(Dir("probe") + "/cubewell.log"));
    ASSERT_GT(over, 2100) << first.out;

    script.QuickDrops(2100, over);
    script.Tap(over + 90, spots.video);
    script.Tap(over + 500, spots.again);  // the sponsor screen has run its 5 seconds
    script.QuickDrops(over + 560, over + 700);
    const std::string out = RecordAndReplay(args + " --frames " + std::to_string(over + 800) +
                                                " --input " + script.Write(temp.File("input.txt")),
                                            "played", "replayed", "--game-data " + data);
    ASSERT_EQ(Lines(out), 1) << out;
    EXPECT_NE(out.find("\"end\":\"overflow\""), std::string::npos) << out;

    // The recorded run met all of it, and the replay met it in the same frames.
    const std::string recorded = Milestones(ReadText(Dir("played") + "/cubewell.log"));
    for (const char* seen :
         {"Tutorial page QuickDrop completed", "Tutorial page FillLayer completed",
          "Tutorial SimpleTutorial finished", "Sponsor screen ended: Finished", "Video bonus paid",
          "Saved the running game as LevelSaveEarth2"})
        EXPECT_NE(recorded.find(seen), std::string::npos) << seen << "\n" << recorded;
    EXPECT_EQ(Milestones(ReadText(Dir("replayed") + "/cubewell.log")), recorded);
    EXPECT_NE(Prefs(Dir("replayed")).find("\"LevelSaveEarth2\""), std::string::npos);

    // The events are in the replay, in pixels of the recorded screen, and so is the game data
    // folder, which the replay was given again (it never reads the folder it names by itself).
    const std::string replay = ReadText(temp.File("replayed.replay"));
    EXPECT_NE(replay.find(R"({"f":60,"ev":[{"e":"down","id":0,"x":270,"y":528}]})"),
              std::string::npos);
    EXPECT_NE(replay.find(R"({"f":2000,"ev":[{"e":"pause"}]})"), std::string::npos);
    EXPECT_NE(replay.find("\"gameData\":\"" + data + "\""), std::string::npos);
}

// A replay names the game data folder its run was given, but whoever sent it does not choose
// what the game reads: it plays from the game's own data, a replay of other data is refused with
// the folder and the option that plays it, and it plays with the data given with --game-data.
TEST_F(ReplayE2E, AReplayReadsTheGamesOwnDataUnlessGivenOther) {
    const std::string crafted =
        CUBEWELL_FUZZ_DIR "/regressions/ReplayFile/recorded-with-other-game-data.replay";
    const std::string text = ReadText(crafted);
    ASSERT_NE(text.find(R"("gameData":"/")"), std::string::npos);
    std::string own = text;
    own.replace(own.find(R"("gameData":"/")"), 14, "\"gameData\":\"" CUBEWELL_DATA_DIR "\"");
    const std::string ownFile = temp.File("own.replay");
    std::ofstream(ownFile) << own;
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"--replay " + crafted, 2,
         "recorded-with-other-game-data.replay: it was recorded with the game data in /, not "
         "with this game's own"},
        {"--replay " + crafted, 2, "add --game-data /\n"},
        {"--replay " + crafted + " --game-data " CUBEWELL_DATA_DIR, 0, ""},
        // Recorded with the game's own folder given by name: nothing to give.
        {"--replay " + ownFile, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

TEST_F(ReplayE2E, ControllerEventsAreRecordedAndPlayBack) {
    // A player who has had the tutorial starts with a controller's A, holds the left stick to
    // the right, drops with the right trigger, and leaves in the middle of the game.
    const std::string start = "40 pad connect 7\n41 pad A down 7\n41 pad A up 7\n";
    std::string moves, drops;
    for (long f = 100; f < 700; f += 150) {
        const std::string drop = std::to_string(f + 70) + " axis RightTrigger 1 7\n" +
                                 std::to_string(f + 72) + " axis RightTrigger 0 7\n";
        moves += std::to_string(f) + " axis LeftX 0.9 7\n" + std::to_string(f + 50) +
                 " axis LeftX 0 7\n" + drop;
        drops += drop;
    }
    auto play = [&](const std::string& name, const std::string& script) {
        MarkTutorialSeen(Dir(name));
        std::ofstream(temp.File(name + ".txt")) << script;
        return "--headless --seed 4 --frames 800 --input " + temp.File(name + ".txt");
    };
    RecordAndReplay(play("played", start + moves), "played", "replayed");
    const std::string saved = Prefs(Dir("replayed"));
    EXPECT_NE(saved.find("\"LevelSaveEarth2\""), std::string::npos) << saved;
    const std::string replay = ReadText(temp.File("replayed.replay"));
    for (const char* line : {R"({"f":40,"ev":[{"e":"padconnect","pad":7}]})",
                             R"({"f":41,"ev":[{"e":"paddown","pad":7,"btn":"A"},)"
                             R"({"e":"padup","pad":7,"btn":"A"}]})",
                             R"({"f":100,"ev":[{"e":"padaxis","pad":7,"axis":"LeftX","v":0.9}]})"})
        EXPECT_NE(replay.find(line), std::string::npos) << line;
    // The stick moved the pieces: without it the game saved is another.
    RecordAndReplay(play("dropped", start + drops), "dropped", "dropsReplayed");
    EXPECT_NE(Prefs(Dir("dropsReplayed")), saved);
}

TEST_F(ReplayE2E, AnOffscreenRunReplaysToTheSamePictures) {
    const std::string file = temp.File("shown.replay");
    RunResult a =
        Run("--offscreen --autoplay --seed 5 --frames 200 --screenshot 190:" +
            temp.File("recorded.png") + " --player-data " + Dir("a") + " --record " + file);
    if (a.status != 0 && a.err.find("offscreen") != std::string::npos)
        GTEST_SKIP() << "no offscreen GL: " << a.err;
    ASSERT_EQ(a.status, 0) << a.err;
    RunResult b = Run("--replay " + file + " --screenshot 190:" + temp.File("replayed.png") +
                      " --player-data " + Dir("b"));
    ASSERT_EQ(b.status, 0) << b.err;
    const std::string recorded = ReadText(temp.File("recorded.png"));
    ASSERT_GT(recorded.size(), 1000u);
    EXPECT_TRUE(recorded == ReadText(temp.File("replayed.png"))) << "the pictures differ";
    EXPECT_EQ(Prefs(Dir("b")), Prefs(Dir("a")));
}

// A window on the wall clock: every frame's delta and time is in the replay, and a replay
// without a window plays the same game from them - the tutorial's pages, which complete on real
// seconds, in the same frames, and the same game saved when the run ends in the middle of it.
// Paused screens such as a tutorial page draw fewer frames a second, so the run is long enough
// for the first page to complete.
TEST_F(ReplayE2E, AWindowRunReplaysFromItsFrameTimes) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string file = temp.File("window.replay");
    const std::string cmd = "xvfb-run -a -s '-screen 0 800x1100x24' " +
                            std::string(CUBEWELL_BINARY) +
                            " --autoplay --seed 9 --frames 500 --player-data " + Dir("a") +
                            " --record " + file + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(file))
        GTEST_SKIP() << "no window under xvfb-run (status " << status << ")";
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("\"mode\":\"window\""), std::string::npos);
    EXPECT_GE(Lines(text), 500) << "a line for each frame of the wall clock";
    RunResult b = Run("--replay " + file + " --headless --player-data " + Dir("b"));
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(Prefs(Dir("b")), Prefs(Dir("a")));
    const std::string recorded = Milestones(ReadText(Dir("a") + "/cubewell.log"));
    EXPECT_NE(recorded.find("Tutorial page Welcome completed"), std::string::npos) << recorded;
    EXPECT_EQ(Milestones(ReadText(Dir("b") + "/cubewell.log")), recorded);
}

TEST_F(ReplayE2E, EveryRunKeepsItsReplayTheLastFiveOfThem) {
    const std::string dir = Dir("player");
    for (int seed = 1; seed <= 7; ++seed)
        ASSERT_EQ(
            Run("--headless --frames 30 --seed " + std::to_string(seed) + " --player-data " + dir)
                .status,
            0);
    std::vector<fs::path> kept;
    for (const auto& e : fs::directory_iterator(dir + "/replays"))
        kept.push_back(e.path());
    ASSERT_EQ(kept.size(), 5u);
    // The log names each run's replay; the last one is kept and plays back.
    const std::string log = ReadText(dir + "/cubewell.log");
    const size_t at = log.rfind("Replay of this run: ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string last = log.substr(at + 20, log.find('\n', at) - at - 20);
    EXPECT_TRUE(fs::exists(last)) << last;
    RunResult r = Run("--replay " + last);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadText(last).find("\"seed\":7"), std::string::npos);
}

TEST_F(ReplayE2E, ACrashInADevelopmentBuildNamesItsReplay) {
    const std::string dir = Dir("player");
    const std::string errFile = temp.File("crash-stderr.txt");
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        freopen(errFile.c_str(), "w", stderr);
        freopen("/dev/null", "w", stdout);
        execl(CUBEWELL_BINARY, CUBEWELL_BINARY, "--dev", "--headless", "--autoplay", "--games",
              "100000", "--player-data", dir.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Once the run says where its replay is, it crashes (as an assertion fails: an abort).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (ReadText(dir + "/cubewell.log").find("Replay of this run: ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGABRT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string err = ReadText(errFile);
    const std::string marker = "; the replay of this run is ";
    const size_t at = err.find(marker);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_NE(err.find("cubewell: SIGABRT in frame "), std::string::npos) << err;
    const std::string path =
        err.substr(at + marker.size(), err.find(" (play it back", at) - at - marker.size());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir + "/replays"));
    const std::string text = ReadText(path);
    ASSERT_FALSE(text.empty()) << path;
    EXPECT_NE(text.rfind(",\"crash\":\"SIGABRT\"}\n"), std::string::npos);
    // It plays back up to the frame of the crash.
    RunResult r = Run("--replay " + path);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("The recorded run ended with SIGABRT in frame"), std::string::npos)
        << r.err;
}

TEST_F(ReplayE2E, NewerDamagedAndTamperedReplaysAreRefusedOrReported) {
    const std::string file = temp.File("bot.replay");
    ASSERT_EQ(Run("--headless --autoplay --seed 3 --player-data " + Dir("a") + " --record " + file)
                  .status,
              0);
    const std::string text = ReadText(file);
    auto variant = [&](const std::string& name, const std::string& content) {
        const std::string path = temp.File(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    };
    auto replace = [&](std::string s, const std::string& from, const std::string& to) {
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? s : s.replace(at, from.size(), to);
    };
    struct Case {
        std::string args;
        int status;
        std::string message;
    };
    // The recorded result says another score than the game makes.
    const std::string score = R"(\"score\":)";
    const size_t checkAt = text.find(score);
    ASSERT_NE(checkAt, std::string::npos);
    const std::string tamperedScore =
        text.substr(0, checkAt) + score + "1" + text.substr(text.find(',', checkAt));
    const std::vector<Case> cases = {
        {"--replay " + variant("newer.replay", replace(text, "\"format\":3", "\"format\":4")), 2,
         "cannot play back " + temp.File("newer.replay") +
             ": line 1: recorded in replay format 4, newer than this game plays"},
        {"--replay " + variant("cut.replay", text.substr(0, text.find('\n', text.size() / 2) - 3)),
         2, "cannot play back " + temp.File("cut.replay") + ": line "},
        {"--replay " + variant("odd.replay", replace(text, "\"cmd\":\"move\"", "\"cmd\":\"fly\"")),
         2, "is not a command of this game's bot"},
        {"--replay " + temp.File("missing.replay"), 2, "missing.replay: missing"},
        // A few hundred bytes that would play on for ever.
        {"--replay " CUBEWELL_FUZZ_DIR "/regressions/ReplayFile/ends-at-frame-1e12.replay", 2,
         "ends-at-frame-1e12.replay: line 2: \"end\" must be a frame number from 0 to 100000000"},
        {"--replay " + file + " --seed 4", 2,
         "--seed cannot be used with --replay: a replay plays with the settings it recorded"},
        {"--replay " + file + " --player-data " + Dir("a"), 2,
         "it holds a game's preferences, which the replay would replace"},
        {"--replay " + variant("tampered.replay", tamperedScore), 3,
         "the replay did not play back as recorded: frame "},
    };
    const std::string before = Prefs(Dir("a"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        RunResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Prefs(Dir("a")), before) << "a refused replay leaves the player's game alone";
}

}  // namespace
}  // namespace game
