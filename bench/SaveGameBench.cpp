// The saved game of a full 6 x 15 x 6 well (540 cubes, about 136 KB of text): writing its text,
// reading it back, and the durable store of it. A held back key saves on every frame, so the
// whole save must stay well under a millisecond.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "persistence/Serializator.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

using bench::BenchDir;
using bench::ReportPercentiles;

game::GameState FullWellState() {
    game::GameState s;
    s.Score = 18432.7f;
    s.CameraRot = {0.0f, 270.0f, 0.0f};
    s.CameraPos = {3.0f, 22.0f, 3.0f};
    s.SpeedFall = 10.0f;
    s.stopPosPassed = true;
    s.BlockPosition = {2.5f, 16.73f, 3.5f};
    s.BlockColor = {174, 53, 50, 255};
    s.BlockName = "Tee4(Clone)";
    s.filledLayer = 57;
    s.blocksLowered = 240;
    s.moneyReceived = 613.25f;
    s.timeToEnd = 43.871f;
    s.BlockRotation = glm::quat(0.70710677f, 0.0f, 0.70710677f, 0.0f);
    s.nextBlock =
        game::SerializableNextBlock(4, game::BlockType::Block, 0, 0, true, {50, 92, 174, 255});
    const game::Color32 palette[4] = {
        {174, 53, 50, 255}, {106, 174, 50, 255}, {50, 92, 174, 255}, {142, 50, 174, 255}};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 15; ++j)
            for (int k = 0; k < 6; ++k)
                s.AddItem(
                    game::SerializableBlock("Box", {i + 0.5f, static_cast<float>(j), k + 0.5f},
                                            glm::quat(0.70710677f, 0.70710677f * ((i + j) % 2),
                                                      0.0f, 0.70710677f * ((j + k) % 2 == 0)),
                                            {i, j, k}, palette[(i * 7 + j * 3 + k) % 4], 0, 0));
    return s;
}

void BM_SaveGameTextFullWell(benchmark::State& state) {
    const game::GameState s = FullWellState();
    std::string text;
    for (auto _ : state) {
        text.clear();
        game::Serializator::AppendJson(s, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_SaveGameTextFullWell);

void BM_ReadGameTextFullWell(benchmark::State& state) {
    const std::string text = game::Serializator::ToJson(FullWellState());
    for (auto _ : state) {
        game::GameState s;
        game::Serializator::ReadResult r = game::Serializator::FromJson(text, s);
        benchmark::DoNotOptimize(r.json);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadGameTextFullWell);

// Text and the durable write into the preference database, each save a real change.
void BM_SaveJsonFullWellToDisk(benchmark::State& state) {
    BenchDir dir;
    if (dir.path().empty() || !engine::Prefs::OpenDataDir(dir.path())) {
        state.SkipWithError("could not open a preference database");
        return;
    }
    engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    game::GameState s = FullWellState();
    std::vector<double> micros;
    for (auto _ : state) {
        s.timeToEnd -= 1.0f / 60.0f;
        const auto start = std::chrono::steady_clock::now();
        game::Serializator::SaveJson(s, "Earth2");
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
    engine::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_SaveJsonFullWellToDisk)->UseRealTime();

}  // namespace
