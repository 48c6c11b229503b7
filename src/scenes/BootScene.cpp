// The opening scene "0": the boot step alone, so the first level follows at once.

#include "platform/engine/Application.h"
#include "scenes/Scenes.h"
#include "session/SceneNameConstants.h"
#include "session/StartScene.h"

namespace game {

void RegisterBootScene() {
    engine::Application::RegisterScene(SceneNameConstants::Zero, [](engine::Scene& scene) {
        scene.CreateNode("StartScene")->AddComponent<StartScene>();
    });
}

}  // namespace game
