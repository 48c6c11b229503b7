// The real binary with files that never end where it reads its files: a FIFO (which blocks a
// reader until something writes), /dev/zero (endless zeros) and a sparse file of 4 GB. Each is
// refused unread, with its name and what it is: start-up neither hangs nor eats the memory.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/storage/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int status = -1;
    std::string out;  // stdout and stderr together
};

// At most 60 s: a run that hangs fails the case instead of the whole suite.
RunResult RunGame(const std::string& args) {
    RunResult r;
    const std::string cmd = "timeout 60 " + std::string(CUBEWELL_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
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
