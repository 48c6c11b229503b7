#pragma once
// One run of the `cubewell` binary, in the stages main() goes through: the recorded run to play
// back (a replay), the player's data folder, the authored data, the outside services' local
// stand-ins, the output (a window, an offscreen surface or nothing), and the frame loop with
// whoever plays (the player, an input script, the bot or the replay). A stage that cannot go on
// says why on stderr and gives the exit status: 1 for a failure of the machine or the data, 2
// for a bad command line, 3 for a replay that did not play back as recorded.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RunOptions.h"
#include "platform/device/ReplayFile.h"
#include "platform/engine/DataLocator.h"
#include "platform/engine/EngineFwd.h"
#include "platform/storage/DataDirLock.h"
#include "platform/storage/PrefsStore.h"

namespace game {

struct AutoPlayResult;

class GameRun {
  public:
    // `version` is written into the replay and compared with a replay's; `processStart` is the
    // time the process began (seconds on the steady clock), for the --bench figures.
    GameRun(RunOptions options, std::string version, double processStart);
    ~GameRun();

    // All stages in order, then the closing of the store; the process's exit status.
    int Run(const char* argv0);

    // Writes "cubewell: `message`" to stderr and returns `status`.
    static int Fail(const std::string& message, int status);
    // --dump-prefs: prints the stored preferences of `dataDir` as JSON. It only reads: no folder
    // or file is made, a damaged store is not moved aside, and a store that cannot be read is an
    // error (a folder without a store has no preferences yet and prints an empty object).
    static int DumpPrefs(const std::string& dataDir);
    // Seconds on the steady clock.
    static double Now();

  private:
    using Status = std::optional<int>;  // set when the run stops with that exit status

    // --replay: the recorded run's settings replace the defaults.
    Status LoadReplay();
    // The player's folder: --player-data, else the default one; a replay given none plays in a
    // scratch folder, and never into a folder that holds a game.
    Status ChoosePlayerFolder();
    // The authored data's folder, found before anything of the player's is made.
    Status FindGameData(const char* argv0);
    // The player's folder made and locked, the log, and the preferences, which a replay sets to
    // those its run started from; the language and development build asked for.
    Status OpenPlayerData();
    // The authored data, checked before anything runs, and the scenes.
    Status LoadGameData();
    // The random seed, the day taken as today, and the local games service, analytics and
    // rewarded video.
    void InstallServices();
    // The window, the offscreen surface or the null renderer; the quality level and the sound.
    Status OpenOutput();
    // The frame loop until the app quits. In a browser it leaves for the page at the loop and
    // never returns; the run closes when its frames end.
    Status Play();
    // Another game holds the player's folder: the player is told so in their language, in a
    // message box when `box` (a run with a window) and one can be shown, else on the terminal.
    void SayAlreadyRunning(bool box) const;
    // The end of a run, once its frames are over and the application is gone (in a browser, the
    // application stays with the page): the store closes, then the output. The exit status:
    // `played`'s if set, else 3 for a replay that went its own way, else 0.
    int Close(Status played);

    // What the run records as it plays, or what it plays back: the input source and the clock.
    Status WireInput(engine::Application& app, engine::ReplayRecorder& recorder);
    // The replay of this run: its header, its file in the data folder's replays/ (or --record).
    Status StartRecording(engine::ReplayRecorder& recorder);
    // Who plays through the session's commands: the bot, the replay's bot, or nobody (the
    // results of finished games are reported either way).
    void InstallPlayer(engine::Application& app, engine::ReplayRecorder& recorder);
    // The line of a finished game: on stdout when asked, held against the replay or recorded.
    void Report(const AutoPlayResult& result, engine::ReplayRecorder& recorder);
    // A game left in the middle at the end, and the end of the recording or of the playback.
    void EndTheRecord(engine::Application& app, engine::ReplayRecorder& recorder);

    RunOptions options_;
    std::string version_;
    double processStart_;
    std::string error_;
    std::optional<engine::ReplayFile> replay_;
    // The data folder of a replay given none: made fresh, removed at the end (after the lock in
    // it is given up).
    struct ScratchFolder {
        std::string path;
        ~ScratchFolder();
    } scratch_;
    std::string dataDir_;
    engine::DataPlace authored_;
    // One game per data folder, held until the run ends.
    std::optional<engine::DataDirLock> lock_;
    std::vector<engine::PrefEntry> startPrefs_;
    unsigned seed_ = 0;
    std::unique_ptr<engine::Display> display_;
    std::unique_ptr<engine::Renderer> renderer_;
    bool windowed_ = false;
    std::unique_ptr<engine::ReplayInput> replayInput_;
    std::string divergence_;  // how a replay went its own way
};

}  // namespace game
