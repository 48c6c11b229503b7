// One whole headless game: a level scene played by the bot from the touch-to-play screen to its
// game over, through the Application's frame loop.

#include <benchmark/benchmark.h>

#include <string>

#include "bot/AutoPlayer.h"
#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/MeshLibrary.h"
#include "scenes/LevelScene.h"

namespace {

// Set up as `cubewell --headless` runs: nothing collects the scene for drawing, no overlay pass,
// no rebuilding of meshes nobody draws. `scenery`: the planet's decorative world around the well.
void PlayOneGame(benchmark::State& state, const char* level, bool scenery = true) {
    std::string error;
    if (!game::LoadAuthoredData(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::RegisterCoreResources();
    game::RegisterLevelScenes();
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    long frames = 0;
    for (auto _ : state) {
        // Each game as a fresh process: an empty preference store and nothing of the last game.
        engine::Globals::Reset(engine::GlobalScope::Process);
        game::SetLevelSceneryEnabled(scenery);
        engine::MeshLibrary::SetLiveUpdates(false);
        engine::Random::SetSeed(1234);
        engine::Application app;
        app.SetOverlayEnabled(false);
        game::AutoPlayConfig config{true, 0.7f, 1};
        auto* bot = game::InstallAutoPlayer(app, config);
        bot->onGameOver = [](const game::AutoPlayResult&) {};
        app.LoadSceneNow(level);
        frames = app.Run(60 * 60 * 30);
    }
    engine::Globals::Reset(engine::GlobalScope::Process);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["us_per_frame"] = benchmark::Counter(
        static_cast<double>(frames),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
}
void BM_AutoplayWholeGame(benchmark::State& state, const char* level) {
    PlayOneGame(state, level);
}
void BM_AutoplayWholeGameNoScenery(benchmark::State& state, const char* level) {
    PlayOneGame(state, level, false);
}
BENCHMARK_CAPTURE(BM_AutoplayWholeGame, Earth2, "Earth2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayWholeGame, Tower, "Tower")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayWholeGame, TrappistH, "TrappistH")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayWholeGameNoScenery, Earth2, "Earth2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayWholeGameNoScenery, Tower, "Tower")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AutoplayWholeGameNoScenery, TrappistH, "TrappistH")
    ->Unit(benchmark::kMillisecond);

}  // namespace
