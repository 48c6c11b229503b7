// The real binary recording runs and playing them back: a bot's games and a scripted player's
// game replay to the same result lines and the same stored game, an offscreen run to the same
// pictures, a window run from its wall-clock frame times; every run keeps its replay, the last
// few of them; a crash in a development build names its replay; newer, damaged and tampered
// replays are refused or reported.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ReplayE2E : public ::testing::Test {
  protected:
    // Runs the game with `args` (a shell command line's words).
    RunResult Run(const std::string& args) {
        RunResult r;
        const std::string errFile = temp.File("stderr.txt");
        const std::string cmd = std::string(CUBEWELL_BINARY) + " " + args + " 2>" + errFile;
        if (FILE* p = popen(cmd.c_str(), "r")) {
            std::array<char, 4096> buf{};
            size_t n;
            while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
                r.out.append(buf.data(), n);
            const int status = pclose(p);
            r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        r.err = ReadFile(errFile);
        return r;
    }
    // The stored preferences of a data folder, as --dump-prefs prints them.
    std::string Prefs(const std::string& dir) {
        RunResult r = Run("--dump-prefs --player-data " + dir);
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
    std::string Dir(const std::string& name) { return temp.File(name); }

    // Records a run in `recorded` and replays it in `replayed`: both report the same lines and
    // leave the same stored game. Returns the recording's stdout.
    std::string RecordAndReplay(const std::string& args, const std::string& recorded,
                                const std::string& replayed) {
        const std::string file = temp.File(replayed + ".replay");
        RunResult a = Run(args + " --player-data " + Dir(recorded) + " --record " + file);
        EXPECT_EQ(a.status, 0) << a.err;
        RunResult b = Run("--replay " + file + " --player-data " + Dir(replayed));
        EXPECT_EQ(b.status, 0) << b.err;
        EXPECT_EQ(b.out, a.out);
        EXPECT_EQ(Prefs(Dir(replayed)), Prefs(Dir(recorded)));
        return a.out;
    }
    TempDir temp;
};

int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST_F(ReplayE2E, BotGamesReplayToTheSameResultsAndTheSameStoredGame) {
    // Two games in a row (the second after the play-again button), then a third run on the same
    // folder that starts from the progress of the first: the replay starts from it too.
    const std::string first =
        RecordAndReplay("--headless --autoplay --seed 21 --games 2", "played", "first");
    EXPECT_EQ(Lines(first), 2) << first;
    const std::string next = RecordAndReplay(
        "--headless --autoplay --seed 5 --level Tower "
        "--bot-skill 0.3",
        "played", "next");
    EXPECT_EQ(Lines(next), 1) << next;
    EXPECT_NE(next.find("\"level\":\"Tower\""), std::string::npos) << next;
    EXPECT_NE(Prefs(Dir("next")).find("\"RecordTowerScore\""), std::string::npos);
}

TEST_F(ReplayE2E, AScriptedGameReplaysToTheSameResultAndTheSameStoredGame) {
    // A player's game by the input script: touch to play, swipes and taps on the well, keys,
    // the app going away and back, the back key and play again, until the clock runs out.
    const std::string script = temp.File("input.txt");
    std::ofstream(script) << "40 tap 0.5 0.55\n"
                             "300 down 0.3 0.4\n305 move 0.5 0.4\n310 up 0.7 0.4\n"
                             "500 tap 0.5 0.3\n700 key Left down\n702 key Left up\n"
                             "900 key Space down\n901 key Space up\n"
                             "1200 down 0.5 0.5\n1203 move 0.5 0.3\n1206 up 0.5 0.2\n"
                             "1500 pause\n1560 resume\n1600 key Escape down\n1600 key Escape up\n"
                             "1700 tap 0.5 0.55\n";
    const std::string out = RecordAndReplay("--headless --seed 11 --frames 12000 --input " + script,
                                            "played", "replayed");
    ASSERT_EQ(Lines(out), 1) << out;
    EXPECT_NE(out.find("\"end\":\"time\""), std::string::npos) << out;
    // The events are in the replay, in pixels of the recorded screen.
    const std::string replay = ReadFile(temp.File("replayed.replay"));
    EXPECT_NE(replay.find(R"({"f":40,"ev":[{"e":"down","id":0,"x":270,"y":528}]})"),
              std::string::npos);
    EXPECT_NE(replay.find(R"({"f":1500,"ev":[{"e":"pause"}]})"), std::string::npos);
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
    const std::string recorded = ReadFile(temp.File("recorded.png"));
    ASSERT_GT(recorded.size(), 1000u);
    EXPECT_TRUE(recorded == ReadFile(temp.File("replayed.png"))) << "the pictures differ";
    EXPECT_EQ(Prefs(Dir("b")), Prefs(Dir("a")));
}

// A window on the wall clock: every frame's delta and time is in the replay, and a replay
// without a window plays the same game from them.
TEST_F(ReplayE2E, AWindowRunReplaysFromItsFrameTimes) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xvfb-run";
    const std::string file = temp.File("window.replay");
    const std::string cmd = "xvfb-run -a -s '-screen 0 800x1100x24' " +
                            std::string(CUBEWELL_BINARY) +
                            " --autoplay --seed 9 --frames 150 --player-data " + Dir("a") +
                            " --record " + file + " >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !fs::exists(file))
        GTEST_SKIP() << "no window under xvfb-run (status " << status << ")";
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\"mode\":\"window\""), std::string::npos);
    EXPECT_GE(Lines(text), 150) << "a line for each frame of the wall clock";
    RunResult b = Run("--replay " + file + " --headless --player-data " + Dir("b"));
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(Prefs(Dir("b")), Prefs(Dir("a")));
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
    const std::string log = ReadFile(dir + "/cubewell.log");
    const size_t at = log.rfind("Replay of this run: ");
    ASSERT_NE(at, std::string::npos) << log;
    const std::string last = log.substr(at + 20, log.find('\n', at) - at - 20);
    EXPECT_TRUE(fs::exists(last)) << last;
    RunResult r = Run("--replay " + last);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(ReadFile(last).find("\"seed\":7"), std::string::npos);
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
    while (ReadFile(dir + "/cubewell.log").find("Replay of this run: ") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGABRT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::string err = ReadFile(errFile);
    const std::string marker = "; the replay of this run is ";
    const size_t at = err.find(marker);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_NE(err.find("cubewell: SIGABRT in frame "), std::string::npos) << err;
    const std::string path =
        err.substr(at + marker.size(), err.find(" (play it back", at) - at - marker.size());
    EXPECT_EQ(fs::path(path).parent_path(), fs::path(dir + "/replays"));
    const std::string text = ReadFile(path);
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
    const std::string text = ReadFile(file);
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
        {"--replay " + variant("newer.replay", replace(text, "\"format\":2", "\"format\":3")), 2,
         "cannot play back " + temp.File("newer.replay") +
             ": line 1: recorded in replay format 3, newer than this game plays"},
        {"--replay " + variant("cut.replay", text.substr(0, text.find('\n', text.size() / 2) - 3)),
         2, "cannot play back " + temp.File("cut.replay") + ": line "},
        {"--replay " + variant("odd.replay", replace(text, "\"cmd\":\"move\"", "\"cmd\":\"fly\"")),
         2, "is not a command of this game's bot"},
        {"--replay " + temp.File("missing.replay"), 2, "No such file or directory"},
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
