// The real binary on data folders that fight back: full, read-only, damaged, in use by a second
// game, or holding files that never end. Progress must survive every one of them, and the player
// must be told.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "e2e/GameBinary.h"
#include "platform/storage/PrivateMounts.h"
#include "platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

using RunResult = game::BinaryRun;
using game::ReadText;

// Runs the game with `args`, stdout and stderr captured together, for at most 120 s: a run that
// hangs fails its test instead of the whole suite.
RunResult RunGame(const std::string& args) {
    return game::RunCommand("timeout 120 " + game::GameCommand(args + " 2>&1"));
}

// The stored preferences of `dir`, read by the binary itself.
nlohmann::json DumpPrefs(const std::string& dir) {
    return game::DumpedPrefs("--data-dir " + dir);
}

// Every file of a folder and its subfolders (the kept replays) with its size and a hash of its
// bytes, to tell that nothing changed.
std::map<std::string, std::string> Snapshot(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_directory()) {
            files[fs::relative(e.path(), dir).string()] = "folder";
            continue;
        }
        const std::string bytes = ReadText(e.path());
        files[fs::relative(e.path(), dir).string()] =
            std::to_string(bytes.size()) + " bytes, hash " +
            std::to_string(std::hash<std::string>{}(bytes));
    }
    return files;
}

// One whole game by the bot, after which the game quits by itself.
std::string PlayOneGame(const std::string& dir) {
    return "--headless --autoplay --seed 7 --frames 40000 --data-dir " + dir;
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A played data folder on a small tmpfs: preferences with money and a record, and the
// leaderboard file with the record.
class MountedDataFolder : public testing::Test {
  protected:
    void SetUp() override {
        std::string why;
        if (!PrivateMounts::Available(&why))
            GTEST_SKIP() << "no private mounts: " << why;
        disk = std::make_unique<Tmpfs>(temp.File("disk"), 1024 * 1024);
        ASSERT_TRUE(disk->mounted()) << disk->error();
        RunResult first = RunGame(PlayOneGame(disk->path()));
        ASSERT_EQ(first.status, 0) << first.out;
        prefs = DumpPrefs(disk->path());
        ASSERT_GT(prefs["Money"]["value"].get<float>(), 0.0f) << prefs.dump();
    }
    TempDir temp;
    std::unique_ptr<Tmpfs> disk;
    nlohmann::json prefs;
};

TEST_F(MountedDataFolder, FullDiskKeepsTheRecordsAndTellsThePlayer) {
    // Leaderboards whose bests the next game beats, so it must try to save them.
    const fs::path board = disk->File("leaderboards.json");
    nlohmann::json low = nlohmann::json::parse(ReadText(board));
    ASSERT_FALSE(low.empty());
    for (auto& [id, best] : low.items())
        best = 1;
    std::ofstream(board) << low.dump();
    disk->Fill();

    RunResult full = RunGame(PlayOneGame(disk->path()));
    EXPECT_EQ(full.status, 0) << full.out;
    EXPECT_TRUE(Has(full.out, "Told the player that progress cannot be saved (disk full)"))
        << full.out;
    EXPECT_TRUE(Has(full.out, "Cannot save the leaderboards")) << full.out;
    EXPECT_EQ(nlohmann::json::parse(ReadText(board)), low) << "the old records are kept";
    EXPECT_FALSE(fs::exists(board.string() + ".tmp"));

    disk->Unfill();
    EXPECT_EQ(DumpPrefs(disk->path()), prefs) << "the stored progress is as it was";
}

TEST_F(MountedDataFolder, ReadOnlyFolderTellsThePlayerAndLosesNothing) {
    ASSERT_TRUE(disk->SetReadOnly(true));
    const auto before = Snapshot(disk->path());

    RunResult run = RunGame(PlayOneGame(disk->path()));
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(Has(run.out, "can be read but not written")) << run.out;
    EXPECT_TRUE(Has(run.out, "Told the player that progress cannot be saved (read-only)"))
        << run.out;
    // It played from the stored balance: the bot's game over reports the money it earned on
    // top, and nothing of the folder changed.
    EXPECT_TRUE(Has(run.out, "\"end\":")) << run.out;
    EXPECT_EQ(Snapshot(disk->path()), before);
    EXPECT_EQ(DumpPrefs(disk->path()), prefs);
}

class DataFolder : public testing::Test {
  protected:
    std::string Dir() const { return temp.File("data"); }
    TempDir temp;
};

TEST_F(DataFolder, SecondGameOnTheFolderIsRefused) {
    fs::create_directories(Dir());
    const std::string dir = Dir();
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        freopen("/dev/null", "w", stderr);
        execl(CUBEWELL_BINARY, CUBEWELL_BINARY, "--headless", "--data-dir", dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the first game holds the folder and plays.
    const std::string lock = dir + "/cubewell.lock";
    for (int i = 0; i < 400 && !Has(ReadText(dir + "/cubewell.log"), "Scene loaded: Earth2"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ASSERT_EQ(ReadText(lock), std::to_string(first) + "\n");

    RunResult second = RunGame("--headless --frames 30 --data-dir " + dir);
    EXPECT_EQ(second.status, 1);
    EXPECT_TRUE(Has(second.out, "another Cubewell (process " + std::to_string(first) +
                                    ") is already running with the data folder " + dir))
        << second.out;
    EXPECT_FALSE(Has(second.out, "Scene loaded")) << "it must not start";
    // The player is told in their language; a run with a window and nowhere to show a message
    // box (no display) tells it on the terminal.
    EXPECT_TRUE(Has(second.out, "Cubewell: Cubewell is already running with this player's data."))
        << second.out;
    {
        std::vector<std::pair<const char*, std::string>> saved;
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
            if (const char* value = std::getenv(name)) {
                saved.emplace_back(name, value);
                unsetenv(name);
            }
        RunResult windowed = RunGame("--frames 30 --lang ru --data-dir " + dir);
        for (const auto& [name, value] : saved)
            setenv(name, value.c_str(), 1);
        EXPECT_EQ(windowed.status, 1);
        EXPECT_TRUE(Has(windowed.out, "Cubewell: Cubewell уже запущена с этими данными игрока."))
            << windowed.out;
    }

    ASSERT_EQ(kill(first, SIGTERM), 0);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The folder is free again once the first game has gone.
    EXPECT_EQ(RunGame("--headless --frames 30 --data-dir " + dir).status, 0);
}

// --dump-prefs only reads: a damaged store is reported with a failing status and left exactly
// as it was (it is not moved aside, and no log files appear), and a missing folder is not made.
TEST_F(DataFolder, DumpPrefsChangesNothing) {
    fs::create_directories(Dir());
    std::ofstream(Dir() + "/prefs.sqlite", std::ios::binary) << "a shopping list, not a database";
    std::ofstream(Dir() + "/prefs.sqlite-wal", std::ios::binary) << "its log";
    const auto before = Snapshot(Dir());
    RunResult damaged = RunGame("--dump-prefs --data-dir " + Dir());
    EXPECT_EQ(damaged.status, 1);
    EXPECT_TRUE(
        Has(damaged.out, "cannot dump the preferences: " + Dir() + "/prefs.sqlite is damaged"))
        << damaged.out;
    EXPECT_EQ(Snapshot(Dir()), before);

    const std::string missing = temp.File("never-played");
    RunResult none = RunGame("--dump-prefs --data-dir " + missing + " 2>/dev/null");
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "{}\n");
    EXPECT_FALSE(fs::exists(missing));

    // A sound store after a game: the dump makes no -wal or -shm file beside it.
    fs::remove_all(Dir());
    ASSERT_EQ(RunGame("--headless --frames 30 --data-dir " + Dir()).status, 0);
    const auto played = Snapshot(Dir());
    EXPECT_EQ(DumpPrefs(Dir())["LastLoadedLevel"]["value"], "Earth2");
    EXPECT_EQ(Snapshot(Dir()), played);
}

TEST_F(DataFolder, AFolderAsTheInputScriptIsRefused) {
    fs::create_directories(Dir());
    RunResult r = RunGame("--headless --frames 30 --input " + temp.path() + " --data-dir " + Dir());
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(
        Has(r.out, "cannot read input file " + temp.path() + ": a folder, not a regular file"))
        << r.out;
}

void Fifo(const fs::path& p) {
    fs::remove(p);
    ASSERT_EQ(mkfifo(p.c_str(), 0600), 0) << p;
}
void Zero(const fs::path& p) {
    fs::remove(p);
    fs::create_symlink("/dev/zero", p);
}
void Sparse(const fs::path& p) {
    fs::resize_file(p, 4ull << 30);
}

// Files that never end where the game reads its files: a FIFO (which blocks a reader until
// something writes), /dev/zero (endless zeros) and a sparse file of 4 GB. Each is refused unread,
// with its name and what it is: start-up neither hangs nor eats the memory.
TEST(FilesThatNeverEnd, AreRefusedWithTheirNameAndStartUpGoesOnOrStops) {
    TempDir temp;
    const fs::path authored = temp.File("authored"), player = temp.File("player");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string args;  // besides the folders
        int status;
        std::string message;
    };
    const std::string play = "--headless --frames 5";
    const Case cases[] = {
        // Authored data: the game cannot start without it and says which file is wrong.
        {"the boost catalogue as a FIFO", [&] { Fifo(authored / "boosts.json"); }, play, 1,
         "cubewell: data/boosts.json: a FIFO, not a regular file"},
        {"a level file of 4 GB", [&] { Sparse(authored / "levels/Tower.json"); }, play, 1,
         "cubewell: data/levels/Tower.json: 4096 MB, larger than the 8 MB an authored data file "
         "may be"},
        {"the tutorial as /dev/zero", [&] { Zero(authored / "tutorials/SimpleTutorial.json"); },
         play, 1, "SimpleTutorial.json: a character device, not a regular file"},
        // What the game can do without: it plays on, silent or with the texts' ids.
        {"the language file as /dev/zero", [&] { Zero(authored / "LangFile.xml"); }, play, 0,
         "LangFile.xml) cannot be read: a character device, not a regular file"},
        {"a sound as a FIFO", [&] { Fifo(authored / "Sound/Click.wav"); }, play, 0,
         "Click.wav cannot be read (a FIFO, not a regular file); it plays as silence"},
        // The player's files: set aside or kept in memory, and the game plays.
        {"the leaderboards as a FIFO", [&] { Fifo(player / "leaderboards.json"); }, play, 0,
         "leaderboards.json is damaged (a FIFO, not a regular file); moved it aside"},
        {"the preference database as a FIFO", [&] { Fifo(player / "prefs.sqlite"); }, play, 0,
         "prefs.sqlite is a FIFO, not a regular file"},
        {"its log as /dev/zero", [&] { Zero(player / "prefs.sqlite-wal"); }, play, 0,
         "prefs.sqlite-wal is a character device, not a regular file"},
        {"the game's log as a FIFO", [&] { Fifo(player / "cubewell.log"); }, play, 0,
         "cubewell.log is not a regular file; the log is not kept there"},
        // Files named on the command line: a bad argument.
        {"an input script as a FIFO", [&] { Fifo(temp.File("script")); },
         play + " --input " + temp.File("script"), 2,
         "cannot read input file " + temp.File("script") + ": a FIFO, not a regular file"},
        {"a replay as a FIFO", [&] { Fifo(temp.File("run.replay")); },
         "--replay " + temp.File("run.replay"), 2,
         "cannot play back " + temp.File("run.replay") + ": a FIFO, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(authored);
        fs::remove_all(player);
        fs::copy(CUBEWELL_DATA_DIR, authored, fs::copy_options::recursive);
        fs::create_directories(player);
        c.make();
        // A replay brings its own player folder.
        const std::string folders =
            c.args.starts_with("--replay")
                ? " --game-data " + authored.string()
                : " --game-data " + authored.string() + " --player-data " + player.string();
        RunResult r = RunGame(c.args + folders);
        EXPECT_EQ(r.status, c.status) << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

}  // namespace
