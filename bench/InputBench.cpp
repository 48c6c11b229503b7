// Loading an input script: soak tests and bug reports replay scripts of many thousand lines,
// which must load in one pass (time linear in the lines).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/device/ScriptedInput.h"

namespace {

std::string Script(long lines) {
    std::string text;
    for (long i = 0; i < lines; ++i)
        text += std::to_string(i / 3) + (i % 3 == 0   ? " down 0.5 0.25\n"
                                         : i % 3 == 1 ? " move 0.6 0.25\n"
                                                      : " up 0.6 0.25\n");
    return text;
}

void BM_ScriptedInputParse(benchmark::State& state) {
    const std::string text = Script(state.range(0));
    for (auto _ : state) {
        engine::ScriptedInput script;
        std::string error;
        benchmark::DoNotOptimize(script.Parse(text, &error));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScriptedInputParse)->Arg(1000)->Arg(10000)->Arg(80000)->Unit(benchmark::kMillisecond);

}  // namespace
