// MainLoop in a browser page: the frames run from the browser's animation-frame callback.

#include <emscripten.h>

#include <chrono>

#include "platform/engine/Log.h"
#include "platform/engine/MainLoop.h"

namespace engine {
namespace {

// An unpaced run gives the page back after this long in one callback.
constexpr double kUnpacedSliceSeconds = 0.012;

struct Loop {
    Application* app = nullptr;
    MainLoopConfig config;
    std::function<int(long)> done;
    long ran = 0;
    double lastFrame = -1.0;
    bool inFrame = false;
    bool running = false;
};
Loop g_loop;
int g_status = 0;

double Now() {
    return emscripten_get_now() / 1000.0;
}

void Finish() {
    g_loop.running = false;
    emscripten_cancel_main_loop();
    g_loop.app->SendQuit();
    g_status = g_loop.done ? g_loop.done(g_loop.ran) : 0;
    Log::Info("The run ended after {} frames with status {}", g_loop.ran, g_status);
    EM_ASM(
        {
            if (Module.onRunEnded)
                Module.onRunEnded($0, $1);
        },
        g_status, g_loop.ran);
}

// One frame; false once the frames are over.
bool Step() {
    if (g_loop.config.maxFrames >= 0 && g_loop.ran >= g_loop.config.maxFrames) {
        Finish();
        return false;
    }
    if (g_loop.config.frameBegins)
        g_loop.config.frameBegins();
    g_loop.inFrame = true;
    const bool more = g_loop.app->RunFrame();
    g_loop.inFrame = false;
    if (!more) {
        Finish();
        return false;
    }
    ++g_loop.ran;
    return true;
}

void OnAnimationFrame() {
    if (!g_loop.running)
        return;
    const double now = Now();
    if (g_loop.config.fps <= 0) {
        // Frames of fixed length: as many as fit in a slice of this callback.
        do {
            if (!Step())
                return;
        } while (Now() - now < kUnpacedSliceSeconds);
        return;
    }
    // The display's rate, or the Idle rate on screens where only small animations run (a little
    // early counts: the callbacks come at the display's rate, not exactly at the Idle one's).
    if (g_loop.app->framePace() == FramePace::Idle && g_loop.lastFrame >= 0.0 &&
        now - g_loop.lastFrame < 0.9 / Application::kIdleFrameRate)
        return;
    g_loop.lastFrame = now;
    Step();
}

}  // namespace
}  // namespace engine

// The frames run so far, for the browser tests: an event the page has handed over has reached
// the game once a frame more has run.
extern "C" EMSCRIPTEN_KEEPALIVE long cubewell_frames_run() {
    return engine::g_loop.ran;
}

namespace engine {

void MainLoop::Run(Application& app, MainLoopConfig config, std::function<int(long)> done) {
    g_loop.app = &app;
    g_loop.config = std::move(config);
    g_loop.done = std::move(done);
    g_loop.running = true;
    // 0 frames per second: the animation-frame callback. The caller's frame is kept (its
    // locals stay valid) and control goes back to the page.
    emscripten_set_main_loop(&OnAnimationFrame, 0, true);
}

bool MainLoop::RunFrameNow() {
    if (!g_loop.running || g_loop.inFrame)
        return false;
    g_loop.lastFrame = Now();
    Step();
    return true;
}

bool MainLoop::returns() {
    return false;
}

int MainLoop::status() {
    return g_status;
}

}  // namespace engine
