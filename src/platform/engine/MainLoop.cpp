#include "platform/engine/MainLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace engine {
namespace {
int g_status = 0;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

void MainLoop::Run(Application& app, MainLoopConfig config, std::function<int(long)> done) {
    long ran = 0;
    double deadline = Now();
    while (config.maxFrames < 0 || ran < config.maxFrames) {
        if (config.frameBegins)
            config.frameBegins();
        if (!app.RunFrame())
            break;
        ++ran;
        // Never uncapped in a window: a phone game must not burn the battery, and screens with
        // nothing in play draw fewer frames.
        if (config.fps > 0) {
            const int fps = app.framePace() == FramePace::Idle
                                ? std::min(config.fps, Application::kIdleFrameRate)
                                : config.fps;
            deadline += 1.0 / fps;
            const double t = Now();
            if (t < deadline)
                std::this_thread::sleep_for(std::chrono::duration<double>(deadline - t));
            else if (t - deadline > 0.1)
                deadline = t;  // after a stall, do not rush to catch up
        }
    }
    app.SendQuit();
    g_status = done ? done(ran) : 0;
}

bool MainLoop::RunFrameNow() {
    return false;
}

bool MainLoop::returns() {
    return true;
}

int MainLoop::status() {
    return g_status;
}

}  // namespace engine
