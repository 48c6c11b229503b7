#pragma once
// The command line of the `cubewell` binary.

#include <optional>
#include <string>
#include <vector>

#include "core/CalendarDay.h"
#include "platform/device/Input.h"
#include "platform/text/Json.h"

namespace game {

struct RunOptions {
    std::optional<std::string> level;
    // --daily: the daily well opens after the boot; --date: the day the run takes as today (UTC).
    bool daily = false;
    std::optional<CalendarDay> date;
    std::optional<unsigned> seed;
    // The player's data (preferences, log, records, screenshots): --player-data, once --data-dir.
    std::optional<std::string> dataDir;
    // The authored data (levels, figures, skins, texts, sounds) in place of the installed folder:
    // --game-data, once --data.
    std::optional<std::string> authoredDataDir;
    // The authored data folder a replay's run was given. A replay never reads it by itself: it
    // plays from the game's own data, or from --game-data when that is given.
    std::optional<std::string> recordedGameData;
    int width = 540, height = 960;
    // The insets of the screen's edges the system would keep (a notch, rounded corners), in
    // pixels: --safe-area T,B,L,R.
    engine::ScreenInsets safeArea;
    bool fullscreen = false;
    int fps = 60;
    bool headless = false;
    bool offscreen = false;
    float dt = 1.0f / 60.0f;
    long frames = -1;
    std::optional<std::string> inputFile;
    // Where the replay of this run goes (default: a new file in the data folder's replays/).
    std::optional<std::string> recordFile;
    // A replay to play back: the run's settings come from it.
    std::optional<std::string> replayFile;
    struct Screenshot {
        long frame;
        std::string path;
    };
    std::vector<Screenshot> screenshots;
    bool autoplay = false;
    float botSkill = 0.7f;
    int games = 1;
    bool botStays = false;
    bool botShop = false;
    bool bench = false;
    std::optional<std::string> lang;
    bool dumpPrefs = false;
    bool signInFails = false;
    // The local rewarded-video stand-in: whether a video is ready, and how viewings end.
    bool videoReady = true;
    enum class VideoEnd { Player, Watch, Skip, Fail };
    VideoEnd videoEnd = VideoEnd::Player;
    // A development build for this run: the developer overlay is shown.
    bool dev = false;
    // --check-layout: open every screen of the game and check it against the layout rules.
    bool checkLayout = false;
    // --shots DIR: with --check-layout --offscreen, a picture of every screen it checks.
    std::optional<std::string> shotsDir;
    bool help = false;
};

// Parses argv; on a bad argument returns false with a one-line reason in `error`.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error);

const char* RunOptionsHelp();

// The settings of a run that decide how it plays, as its replay keeps them: the level asked
// for (or the daily well), the day the run took as today, the authored data folder when one was
// given, the language the texts were shown in, the
// development build, the answers of the games-service and rewarded-video stand-ins, and the
// bot's settings when it played.
// `dev`: whether this run is a development build (configured so, or --dev).
engine::Json ReplayOptionsOf(const RunOptions& options, const std::string& language, bool dev);
// Takes the recorded settings into `options` (a replay plays with them; the recorded authored
// data folder goes to `recordedGameData` only); false with the reason when they are not
// settings this game knows.
bool ApplyReplayOptions(const engine::Json& recorded, RunOptions& options, std::string& error);

}  // namespace game
