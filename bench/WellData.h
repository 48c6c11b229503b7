#pragma once
// What the benchmarks' wells are built from.

#include <benchmark/benchmark.h>

#include <string>

#include "core/AuthoredData.h"
#include "core/CoreResources.h"
#include "platform/engine/Resources.h"

namespace bench {

// Loads the authored data and, once a process, the core resources; false after marking the
// benchmark skipped when the data cannot be read.
inline bool LoadWellDataOrSkip(benchmark::State& state) {
    std::string error;
    if (!game::LoadAuthoredData(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    if (!engine::Resources::Has("Figures/Tee4"))
        game::RegisterCoreResources();
    return true;
}

}  // namespace bench
