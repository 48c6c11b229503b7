// The playing field's own work: one frame of game logic over a full 6 x 15 x 6 well, and a
// clear of four full layers with the shadow rebuild that follows it.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "WellData.h"
#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/CoreScene.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/SessionDouble.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/storage/Prefs.h"

namespace {

void BuildWell(engine::Scene& s) {
    game::LevelSettingData level;
    level.scene = "CoreBench";
    level.fieldSize = {6, 15, 6};
    game::CoreSceneParts parts = game::BuildCoreScene(s, level);
    parts.binder->_uIController = parts.binder->node()->AddComponent<game::test::SessionDouble>();
    auto figures = std::make_shared<game::LevelFigureSet>();
    figures->blockFigures.push_back({engine::Resources::Load("Figures/Tee4"), 0.0f});
    parts.generator->levelFigureSet = figures;
}

struct Well {
    engine::Application app;
    game::PlaneController* plane = nullptr;
    game::BlockController* controller = nullptr;
    game::test::SessionDouble* session = nullptr;

    bool Open(benchmark::State& state) {
        if (!bench::LoadWellDataOrSkip(state))
            return false;
        engine::Log::SetStderrLevel(engine::LogLevel::Error);
        engine::Prefs::SetStore(nullptr);
        engine::Random::SetSeed(99);
        game::CameraShake::ResetState();
        engine::Application::RegisterScene("CoreBench", &BuildWell);
        app.LoadSceneNow("CoreBench");
        plane = app.scene()->FindObjectOfType<game::PlaneController>();
        controller = app.scene()->FindObjectOfType<game::BlockController>();
        session = app.scene()->FindObjectOfType<game::test::SessionDouble>();
        app.RunFrame();
        app.RunFrame();
        return true;
    }
    // Every layer full but for one hole, play running, the piece hung above the well so it
    // never lands.
    bool OpenFullWellInPlay(benchmark::State& state) {
        if (!Open(state))
            return false;
        for (int j = 0; j < 15; ++j)
            Fill(j, true);
        session->SetPause(false);
        controller->blockTransform->SetPosition(glm::vec3(2.5f, 20.0f, 2.5f));
        controller->StopBlock();
        return true;
    }
    void Fill(int j, bool withHole) {
        const engine::Prefab* box = engine::Resources::Load("Box");
        for (int i = 0; i < 6; ++i)
            for (int k = 0; k < 6; ++k)
                if (!withHole || i != (j % 6) || k != (j * 5 % 6))
                    plane->Matr.Set(
                        i, j, k,
                        engine::Instantiate(*box, plane->node(),
                                            glm::vec3(i + 0.5f, static_cast<float>(j), k + 0.5f)));
    }
};

// Runs `step` on the full well in play once per iteration, the camera turning every 40th and
// the clock held so the game never ends.
template <typename Step>
void FullWellInPlay(benchmark::State& state, Step&& step) {
    Well w;
    if (!w.OpenFullWellInPlay(state))
        return;
    long frame = 0;
    for (auto _ : state) {
        if (++frame % 40 == 0)
            w.controller->RotateCam(true);
        w.plane->timeToEnd = 100.0f;
        step(w);
    }
}

// A frame of play: the falling piece waits at its height, the camera keeps turning, the clock
// runs, the landing test scans the piece against a well whose every layer has one hole.
void BM_FrameOfPlayFullWell(benchmark::State& state) {
    FullWellInPlay(state, [](Well& w) { w.app.RunFrame(); });
    state.SetLabel("6x15x6, 534 cubes");
}
BENCHMARK(BM_FrameOfPlayFullWell);

// The field's per-frame steps alone (landing test and clock, falling piece and camera turn).
void BM_FieldStepsFullWell(benchmark::State& state) {
    FullWellInPlay(state, [](Well& w) {
        w.controller->Update();
        w.plane->Update();
    });
}
BENCHMARK(BM_FieldStepsFullWell);

// CheckClear of four full layers (144 cubes blasted into debris, two layers with holes
// dropping), including the landing rows and shadows it recomputes. Only the call is timed; the
// refill and the removal of the debris between rounds are not.
void BM_CheckClearFourLayers(benchmark::State& state) {
    Well w;
    if (!w.Open(state))
        return;
    w.controller->blockTransform->SetPosition(glm::vec3(2.5f, 12.0f, 2.5f));
    for (auto _ : state) {
        for (int j = 0; j < 4; ++j)
            w.Fill(j, false);
        w.Fill(4, true);
        w.Fill(5, true);
        const auto start = std::chrono::steady_clock::now();
        w.plane->CheckClear();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        for (engine::Node* n : w.plane->node()->children())
            if (n->name() == "Box")
                engine::Destroy(n);
        for (int j = 0; j < 15; ++j)
            for (int i = 0; i < 6; ++i)
                for (int k = 0; k < 6; ++k)
                    w.plane->Matr.Clear(i, j, k);
        w.app.RunFrame();
    }
}
BENCHMARK(BM_CheckClearFourLayers)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
