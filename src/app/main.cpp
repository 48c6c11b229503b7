// The `cubewell` command: parses the command line, then runs the game (GameRun) until the app
// quits, or answers at once (--help, --dump-prefs).

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameRun.h"
#include "app/RunOptions.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"

#ifndef CUBEWELL_VERSION
#define CUBEWELL_VERSION "dev"
#endif

int main(int argc, char** argv) {
    using game::GameRun;
    const double processStart = GameRun::Now();
    // Declared first, so it runs last: whatever way main ends, the singletons are freed after
    // the run, its renderer and its display are gone, and the log file closes after them.
    struct ReleaseGlobals {
        ~ReleaseGlobals() {
            engine::Globals::Release();
            engine::Log::SetFile("");
        }
    } releaseGlobals;
    game::RunOptions options;
    std::string error;
    if (!game::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return GameRun::Fail(error, 2);
    if (options.help) {
        std::fputs(game::RunOptionsHelp(), stdout);
        return 0;
    }
    // Dumping the player's preferences needs nothing else.
    if (options.dumpPrefs)
        return GameRun::DumpPrefs(options.dataDir ? *options.dataDir
                                                  : engine::DataPaths::DefaultDataDir());
    GameRun run(std::move(options), CUBEWELL_VERSION, processStart);
    return run.Run(argv[0]);
}
