#pragma once
// A one-scene application for the scenery tests: the builder fills the scene, then frames run
// with a fixed frame time.

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"

class SceneryTestScene {
  public:
    explicit SceneryTestScene(std::function<void(engine::Scene&)> build, float dt = 1.0f / 60.0f,
                              uint32_t seed = 7) {
        engine::Random::SetSeed(seed);
        app_.SetClock(std::make_unique<engine::FixedClock>(dt));
        engine::Application::RegisterScene("SceneryTest", std::move(build));
        app_.LoadSceneNow("SceneryTest");
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            app_.RunFrame();
    }
    engine::Scene& scene() { return *app_.scene(); }
    engine::Node* Find(const std::string& name) { return app_.scene()->FindNode(name); }

  private:
    engine::Application app_;
};
