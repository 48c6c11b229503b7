// The bare frame loop: a scene of idle components stepped by the headless Application.

#include <benchmark/benchmark.h>

#include "platform/engine/Application.h"

namespace {

class Idle : public engine::Component {
  public:
    // DoNotOptimize keeps the compiler from dropping the otherwise unread counter.
    void Update() override { benchmark::DoNotOptimize(ticks++); }
    int ticks = 0;
};

void BM_HeadlessFrameLoop(benchmark::State& state) {
    engine::Application app;
    const int components = static_cast<int>(state.range(0));
    engine::Application::RegisterScene("BenchIdle", [components](engine::Scene& s) {
        for (int i = 0; i < components; ++i)
            s.CreateNode("n")->AddComponent<Idle>();
    });
    // Loaded ahead of the timed loop, so the figures leave out scene loading.
    app.LoadSceneNow("BenchIdle");
    for (auto _ : state)
        app.RunFrame();
    // An item is one frame, not one component update: 50 iterations count as 50 items, with 10
    // components or 1000.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HeadlessFrameLoop)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
