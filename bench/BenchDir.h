#pragma once
// Shared by the benchmarks that touch the disk: a temporary folder, a preference database in it,
// and per-iteration timings reported as median and 95th percentile counters.
// CUBEWELL_BENCH_DIR picks the folder (default: the system temp folder), so the figures can be
// taken on the disk that holds the player's data.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/storage/SqlitePrefsStore.h"

namespace bench {

class BenchDir {
  public:
    BenchDir() {
        namespace fs = std::filesystem;
        const char* base = std::getenv("CUBEWELL_BENCH_DIR");
        std::string pattern = ((base && *base) ? fs::path(base) : fs::temp_directory_path()) /
                              "cubewell-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ec);
    }
    BenchDir(const BenchDir&) = delete;
    BenchDir& operator=(const BenchDir&) = delete;
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

// A preference database in `dir`, or null after marking the benchmark skipped.
inline std::unique_ptr<engine::SqlitePrefsStore> OpenStoreOrSkip(benchmark::State& state,
                                                                 const BenchDir& dir) {
    auto store =
        dir.path().empty() ? nullptr : engine::SqlitePrefsStore::Open(dir.path() + "/prefs.sqlite");
    if (!store)
        state.SkipWithError("could not open a preference database");
    return store;
}

// The wall-clock time `step` takes, microseconds.
template <typename Step>
double MicrosOf(Step&& step) {
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count();
}

inline void ReportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty())
        return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p95_us"] = micros[micros.size() * 95 / 100];
}

}  // namespace bench
