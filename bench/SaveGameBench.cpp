// The saved game of a full 6 x 15 x 6 well (540 cubes, about 145 KB of text): writing its text,
// reading it back, the durable store of it, and the whole save and restore of a level scene. A
// held back key saves on every frame, so the whole save must stay well under a millisecond; the
// restore runs once, on the level's first frame.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchDir.h"
#include "WellData.h"
#include "core/AuthoredData.h"
#include "core/BlockColor.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/CoreScene.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "persistence/SceneRestorer.h"
#include "persistence/Serializator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
#include "session/UIController.h"

namespace {

using bench::BenchDir;
using bench::MicrosOf;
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
        micros.push_back(MicrosOf([&] { game::Serializator::SaveJson(s, "Earth2"); }));
    }
    ReportPercentiles(state, micros);
    engine::Prefs::SetStore(nullptr);
}
BENCHMARK(BM_SaveJsonFullWellToDisk)->UseRealTime();

// A level scene with the save-and-restore component: the well, its controllers, the session
// controller. The falling piece hangs above the well.
void BuildSaveWell(engine::Scene& s) {
    game::LevelSettingData level;
    level.scene = "SaveBench";
    level.fieldSize = {6, 15, 6};
    game::CoreSceneParts parts = game::BuildCoreScene(s, level);
    auto* ui = parts.binder->node()->AddComponent<game::UIController>();
    parts.binder->_uIController = ui;
    auto* restorer = s.CreateNode("SceneRestorer")->AddComponent<game::SceneRestorer>();
    parts.binder->_sceneRestorer = restorer;
    ui->sceneRestorer = restorer;
    auto figures = std::make_shared<game::LevelFigureSet>();
    figures->blockFigures.push_back({engine::Resources::Load("Figures/Tee4"), 0.0f});
    parts.generator->levelFigureSet = figures;
}

struct SaveWell {
    engine::Application app;
    BenchDir dir;
    game::PlaneController* plane = nullptr;
    game::SceneRestorer* restorer = nullptr;

    bool Open(benchmark::State& state) {
        if (!bench::LoadWellDataOrSkip(state))
            return false;
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        if (dir.path().empty() || !engine::Prefs::OpenDataDir(dir.path())) {
            state.SkipWithError("could not open a preference database");
            return false;
        }
        engine::Prefs::DeleteKey(game::PrefKeys::LevelSaveKey("SaveBench"));
        engine::Random::SetSeed(3);
        game::CameraShake::ResetState();
        engine::Application::RegisterScene("SaveBench", &BuildSaveWell);
        Load();
        return true;
    }
    // Loads the scene and runs its first frame (which resumes a stored game).
    void Load() {
        app.LoadSceneNow("SaveBench");
        plane = app.scene()->FindObjectOfType<game::PlaneController>();
        restorer = app.scene()->FindObjectOfType<game::SceneRestorer>();
        app.RunFrame();
    }
    // Every cell a cube, in the skins and colours of several sets.
    void FillWell() {
        game::Generator* generator = app.scene()->FindObjectOfType<game::Generator>();
        const engine::Prefab* box = engine::Resources::Load("Box");
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 15; ++j)
                for (int k = 0; k < 6; ++k) {
                    engine::Node* cube = engine::Instantiate(
                        *box, plane->node(), glm::vec3(i + 0.5f, static_cast<float>(j), k + 0.5f));
                    const std::int32_t set = (i + j + k) % 3;
                    const game::BlockSet* skins = generator->Set(set);
                    const std::int32_t skin = j % static_cast<std::int32_t>(skins->blocks.size());
                    auto* r = cube->GetComponent<engine::MeshRenderer>();
                    r->SetMesh(skins->blocks[static_cast<size_t>(skin)].blockMesh);
                    r->SetMaterial(skins->blocks[static_cast<size_t>(skin)].blockMaterial->Clone());
                    auto* c = cube->GetComponent<game::BlockColor>();
                    c->CustomizationSetNum = set;
                    c->CustomizationBlockNum = skin;
                    c->setColor({static_cast<std::uint8_t>(40 * i), 200, 50, 255});
                    plane->Matr.Set(i, j, k, cube);
                }
        auto* controller = app.scene()->FindObjectOfType<game::BlockController>();
        controller->blockTransform->SetPosition(glm::vec3(2.5f, 20.0f, 2.5f));
        controller->StopBlock();
    }
    ~SaveWell() { engine::Prefs::SetStore(nullptr); }
};

// SaveScene of the full well: the capture of every cube, the text and the durable write, as
// on every frame a system key is held (the clock moves, so every save is a real change).
void BM_SaveSceneFullWellToDisk(benchmark::State& state) {
    SaveWell w;
    if (!w.Open(state))
        return;
    w.FillWell();
    std::vector<double> micros;
    for (auto _ : state) {
        w.plane->timeToEnd -= 1.0f / 60.0f;
        micros.push_back(MicrosOf([&] { w.restorer->SaveScene(); }));
    }
    ReportPercentiles(state, micros);
    state.SetLabel("540 cubes");
}
BENCHMARK(BM_SaveSceneFullWellToDisk)->UseRealTime();

// The same, with nothing changing between saves: a system key held in the pause menu. The store
// already holds the text, which is then only compared, not written again.
void BM_SaveSceneFullWellUnchanged(benchmark::State& state) {
    SaveWell w;
    if (!w.Open(state))
        return;
    w.FillWell();
    w.restorer->SaveScene();
    std::vector<double> micros;
    for (auto _ : state)
        micros.push_back(MicrosOf([&] { w.restorer->SaveScene(); }));
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_SaveSceneFullWellUnchanged)->UseRealTime();

// The level's first frame with the restore of the full well: reading the stored text, making
// 540 cubes with their skins and colours, the piece, the camera and the counters, and the rest
// of the frame. Closing the previous scene and building the new one are not timed.
void BM_RestoreFullWell(benchmark::State& state) {
    SaveWell w;
    if (!w.Open(state))
        return;
    w.FillWell();
    w.restorer->SaveScene();
    std::vector<double> micros;
    for (auto _ : state) {
        w.app.LoadSceneNow("SaveBench");
        const double us = MicrosOf([&] { w.app.RunFrame(); });
        micros.push_back(us);
        state.SetIterationTime(us / 1.0e6);
    }
    w.plane = w.app.scene()->FindObjectOfType<game::PlaneController>();
    if (w.plane->Matr.Count() != 540)
        state.SkipWithError("the well was not restored");
    ReportPercentiles(state, micros);
}
BENCHMARK(BM_RestoreFullWell)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
