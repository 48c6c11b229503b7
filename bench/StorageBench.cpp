// Preference store speed: one durable write of a 20 KB text (a stored running game with a
// few layers in the well; a full well is in SaveGameBench) must take well under a
// millisecond, since the game saves on pause and before shops.
// Each write is timed on its own and the median and 95th percentile are reported as
// counters.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "platform/storage/SqlitePrefsStore.h"

namespace {

using bench::BenchDir;
using bench::MicrosOf;
using bench::OpenStoreOrSkip;
using bench::ReportPercentiles;

std::string Text20K() {
    std::string s(20 * 1024, ' ');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = "{\"x\":1.5,\"y\":[0,2,3]},"[i % 22];
    return s;
}

void BM_SqliteWriteText20K(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStoreOrSkip(state, dir);
    if (!store)
        return;
    std::string text = Text20K();
    std::vector<double> micros;
    for (auto _ : state) {
        text[0] = static_cast<char>('a' + micros.size() % 26);  // a real change every time
        micros.push_back(MicrosOf([&] { store->SetString("LevelSaveTower", text); }));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SqliteWriteText20K)->UseRealTime();

void BM_SqliteReadText20K(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStoreOrSkip(state, dir);
    if (!store)
        return;
    store->SetString("LevelSaveTower", Text20K());
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<std::string> text = store->GetString("LevelSaveTower");
        const auto end = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(text);
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SqliteReadText20K)->UseRealTime();

// The money balance is written after every cleared layer.
void BM_SqliteWriteFloat(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenStoreOrSkip(state, dir);
    if (!store)
        return;
    float money = 0.0f;
    for (auto _ : state)
        store->SetFloat("Money", money += 1.5f);
}
BENCHMARK(BM_SqliteWriteFloat)->UseRealTime();

}  // namespace
