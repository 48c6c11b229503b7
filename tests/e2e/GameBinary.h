#pragma once
// Running the game's own binary from whole-binary tests, and reading back what a run leaves:
// its output, its files, the preferences it stored.

#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace game {

struct BinaryRun {
    // The exit status; -1 when the process did not exit by itself or could not start.
    int status = -1;
    std::string out;  // stdout
    std::string err;  // stderr, when the run kept it
};

// The shell command line that runs the game's binary with `args` (words and redirections).
std::string GameCommand(const std::string& args);
// Runs a shell command line with stdout captured; stderr is what the command makes of it.
BinaryRun RunCommand(const std::string& command);
// Runs the game with `args`, stdout captured and stderr discarded.
BinaryRun RunGame(const std::string& args);
// Runs the game with `args`, stdout captured and stderr kept in `errFile` and read back.
BinaryRun RunGameKeepingErrors(const std::string& args, const std::filesystem::path& errFile);
// Runs the game with `args`, all output discarded; returns the exit status.
int RunGameQuietly(const std::string& args);
// The stored preferences of the data folder that `folderArgs` name ("--player-data DIR"), as
// the binary's --dump-prefs prints them; a dump that fails is a test failure.
nlohmann::json DumpedPrefs(const std::string& folderArgs);
// Starts the game with `args` (no shell, all output discarded), waits at most `waitMs` for
// `log` to hold `line`, then asks it to end with SIGTERM; returns its exit status.
int RunGameUntilLoggedThenTerm(const std::vector<std::string>& args,
                               const std::filesystem::path& log, const std::string& line,
                               int waitMs);

// A file's whole text ("" when it cannot be read).
std::string ReadText(const std::filesystem::path& path);
// An empty folder of the running test's own, `cubewell-<kind>-<pid>-<test>` in the temporary
// folder: what an earlier run left there is removed.
std::filesystem::path FreshTestFolder(const std::string& kind);

}  // namespace game
