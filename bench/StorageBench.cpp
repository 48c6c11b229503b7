// Preference store speed: one durable write of a 20 KB text (the size of a stored running
// game) must take well under a millisecond, since the game saves on pause and before shops.
// Each write is timed on its own and the median and 95th percentile are reported as
// counters. CUBEWELL_BENCH_DIR picks the folder (default: the system temp folder), so the
// figure can be taken on the disk that holds the player's data.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/SqlitePrefsStore.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
  public:
    BenchDir() {
        const char* base = std::getenv("CUBEWELL_BENCH_DIR");
        std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) /
                              "cubewell-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

std::string Text20K() {
    std::string s(20 * 1024, ' ');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = "{\"x\":1.5,\"y\":[0,2,3]},"[i % 22];
    return s;
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}

std::unique_ptr<engine::SqlitePrefsStore> OpenOrSkip(benchmark::State& state, const BenchDir& dir) {
    auto store =
        dir.path().empty() ? nullptr : engine::SqlitePrefsStore::Open(dir.path() + "/prefs.sqlite");
    if (!store)
        state.SkipWithError("could not open a preference database");
    return store;
}

void BM_SqliteWriteText20K(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenOrSkip(state, dir);
    if (!store)
        return;
    std::string text = Text20K();
    std::vector<double> micros;
    for (auto _ : state) {
        text[0] = static_cast<char>('a' + micros.size() % 26);  // a real change every time
        const auto start = std::chrono::steady_clock::now();
        store->SetString("LevelSaveTower", text);
        const auto end = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SqliteWriteText20K)->UseRealTime();

void BM_SqliteReadText20K(benchmark::State& state) {
    BenchDir dir;
    auto store = OpenOrSkip(state, dir);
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
    auto store = OpenOrSkip(state, dir);
    if (!store)
        return;
    float money = 0.0f;
    for (auto _ : state)
        store->SetFloat("Money", money += 1.5f);
}
BENCHMARK(BM_SqliteWriteFloat)->UseRealTime();

}  // namespace
