/*
 * Runs the game's binary as a child process and reduces how it ended to one number. Runs that
 * capture or discard output go through a shell and return once the command has ended, so a file it
 * wrote can be read straight after. The run ended by SIGTERM forks directly, which gives the
 * child's own pid to signal.
 */
#include "e2e/GameBinary.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

namespace game {

namespace fs = std::filesystem;

namespace {

int ExitStatus(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

std::string GameCommand(const std::string& args) {
    return std::string(CUBEWELL_BINARY) + " " + args;
}

BinaryRun RunCommand(const std::string& command) {
    BinaryRun r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf{};
    size_t n;
    // Reads to the end of the pipe before pclose waits: a child with more output than the pipe
    // holds would block otherwise.
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0)
        r.out.append(buf.data(), n);
    r.status = ExitStatus(pclose(p));
    return r;
}

BinaryRun RunGame(const std::string& args) {
    return RunCommand(GameCommand(args + " 2>/dev/null"));
}

BinaryRun RunGameKeepingErrors(const std::string& args, const fs::path& errFile) {
    BinaryRun r = RunCommand(GameCommand(args + " 2>" + errFile.string()));
    r.err = ReadText(errFile);
    return r;
}

int RunGameQuietly(const std::string& args) {
    return ExitStatus(std::system(GameCommand(args + " >/dev/null 2>&1").c_str()));
}

nlohmann::json DumpedPrefs(const std::string& folderArgs) {
    const BinaryRun r = RunGame("--dump-prefs " + folderArgs);
    EXPECT_EQ(r.status, 0) << "--dump-prefs " << folderArgs;
    // With exceptions off, malformed output gives a discarded value instead of a throw.
    return nlohmann::json::parse(r.out, nullptr, false);
}

int RunGameUntilLoggedThenTerm(const std::vector<std::string>& args, const fs::path& log,
                               const std::string& line, int waitMs) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(CUBEWELL_BINARY));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "cannot start the game";
        return -1;
    }
    if (pid == 0) {
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(CUBEWELL_BINARY, argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    constexpr int kStepMs = 25;
    // The log is read before each sleep: a `waitMs` of 100 allows at most four sleeps, and a line
    // already there needs none.
    for (int waited = 0; waited < waitMs && ReadText(log).find(line) == std::string::npos;
         waited += kStepMs)
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    // A child that has already ended keeps its pid until waitpid, so the signal cannot reach
    // another process.
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return ExitStatus(status);
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

fs::path FreshTestFolder(const std::string& kind) {
    // Needs a running test: outside one, current_test_info() is null.
    const fs::path dir = fs::temp_directory_path() /
                         ("cubewell-" + kind + "-" + std::to_string(getpid()) + "-" +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace game
