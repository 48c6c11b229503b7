#pragma once
// Runs an application's frames the platform's way. On a desktop it is a loop that, when paced,
// sleeps to the frame rate (at most Application::kIdleFrameRate on Idle screens) and never
// rushes to catch up after a stall. In a browser the page owns the loop: each frame runs from
// the browser's animation-frame callback (which paces it to the display, and to Idle's rate on
// Idle screens), and an unpaced run (fixed frame times, nothing shown) runs as many frames per
// callback as fit in a few milliseconds so the page stays responsive.
//
// Run returns after `done` on a desktop. In a browser it returns before the first frame and
// never to its caller's caller: the caller's locals stay alive for the frames, and whatever
// follows the loop belongs in `done`, which runs once when the frames end.

#include <functional>

#include "platform/engine/Application.h"

namespace engine {

struct MainLoopConfig {
    // Frames to run at most (< 0: until the app quits).
    long maxFrames = -1;
    // Frames per second of a paced loop; 0 runs frames as fast as they come.
    int fps = 0;
    // Called just before each frame (after any pacing wait).
    std::function<void()> frameBegins;
};

class MainLoop {
  public:
    // Runs frames until the app quits or `maxFrames` have run, sends the app-quit notification
    // and calls `done` with the number of frames run and the status the run ends with.
    static void Run(Application& app, MainLoopConfig config, std::function<int(long frames)> done);
    // Runs one frame at once, between two of the loop's own, when the loop runs and is not in a
    // frame (a browser page about to be hidden or closed, whose events must reach the game
    // before the page is frozen). Returns whether a frame ran.
    static bool RunFrameNow();
    // Whether Run returns to its caller (a desktop) or the page keeps the caller's frame and
    // Run never returns (a browser).
    static bool returns();
    // The status `done` returned, once the frames ended (the process's exit status on a
    // desktop; reported to the page in a browser).
    static int status();
};

}  // namespace engine
