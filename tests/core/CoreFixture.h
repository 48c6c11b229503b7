#pragma once
// A level scene for field tests: the core scene builder with a session double, a chosen well
// size and figure list, a fresh preference store, a seeded random source, and the sound requests
// recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SessionDouble.h"
#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreAudio.h"
#include "core/CoreResources.h"
#include "core/CoreScene.h"
#include "core/Generator.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "core/UpperBound.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/storage/Prefs.h"

namespace game::test {

class CoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::SetSeed(7);
        if (!engine::Resources::Has("Figures/Cube") || !engine::Resources::Has("Shadow")) {
            std::string error;
            ASSERT_TRUE(AuthoredData::loaded() || AuthoredData::Load(&error)) << error;
            RegisterCoreResources();
        }
        CoreAudio::SetSink([this](const CoreAudio::Request& r) { sounds.push_back(r.number); });
        level = LevelSettingData{};
        level.scene = "CoreTest";
        level.fieldSize = {4, 12, 4};
        figures = {{"Cube", 0.0f}};
        engine::Application::RegisterScene("CoreTest", &CoreTest::Build);
    }
    // Before the app closes the scene: its sounds must not reach a fixture half torn down.
    void TearDown() override { CoreAudio::SetSink(nullptr); }

    // Loads the scene and runs its first frame (start steps; the first piece is made).
    void Open() {
        app.LoadSceneNow("CoreTest");
        engine::Scene* s = app.scene();
        plane = s->FindObjectOfType<PlaneController>();
        controller = s->FindObjectOfType<BlockController>();
        generator = s->FindObjectOfType<Generator>();
        session = s->FindObjectOfType<SessionDouble>();
        rig = s->FindObjectOfType<MainCamera>();
        bound = s->FindObjectOfType<UpperBound>();
        app.RunFrame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }

    // A fixed cube in cell (i, j, k).
    engine::Node* Fill(int i, int j, int k) {
        engine::Node* cube =
            engine::Instantiate(*engine::Resources::Load("Box"), plane->node(),
                                glm::vec3(i + 0.5f, static_cast<float>(j), k + 0.5f));
        plane->Matr.Set(i, j, k, cube);
        return cube;
    }
    // Fills layer j except the listed cells (x, z).
    void FillLayer(int j, std::vector<glm::ivec2> except = {}) {
        for (int i = 0; i < plane->Matr.X(); ++i)
            for (int k = 0; k < plane->Matr.Z(); ++k)
                if (std::find(except.begin(), except.end(), glm::ivec2(i, k)) == except.end())
                    Fill(i, j, k);
    }

    // Replaces the falling piece by a copy of "Figures/<figure>" with its root at `root`.
    Block* Place(const std::string& figure, glm::vec3 root,
                 glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        engine::Node* n = engine::Instantiate(*engine::Resources::Load("Figures/" + figure),
                                              plane->node(), root, rotation);
        Block* b = n->GetComponent<Block>();
        controller->ChangeCurrentBlock(b);
        return b;
    }

    std::vector<glm::vec3> CubeCentres() const {
        std::vector<glm::vec3> out;
        if (plane->block)
            for (auto& c : plane->block->waypoints)
                out.push_back(c->position());
        return out;
    }

    static void Build(engine::Scene& s) {
        CoreSceneParts parts = BuildCoreScene(s, level);
        parts.binder->_uIController = parts.binder->node()->AddComponent<SessionDouble>();
        auto set = std::make_shared<LevelFigureSet>();
        for (const auto& [name, min] : figures)
            set->blockFigures.push_back({engine::Resources::Load("Figures/" + name), min});
        parts.generator->levelFigureSet = set;
    }

    static inline LevelSettingData level;
    static inline std::vector<std::pair<std::string, float>> figures;

    engine::Application app;
    engine::LogCapture log;
    std::vector<int> sounds;
    PlaneController* plane = nullptr;
    BlockController* controller = nullptr;
    Generator* generator = nullptr;
    SessionDouble* session = nullptr;
    MainCamera* rig = nullptr;
    UpperBound* bound = nullptr;
};

// Components compared with a tolerance.
inline void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1.0e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace game::test
