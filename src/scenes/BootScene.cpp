// The opening scene "0": the boot step, so the first level follows at once, and the screenshot
// key that serves every later scene.

#include "diagnostics/DebuggingTool.h"
#include "platform/engine/Application.h"
#include "scenes/Scenes.h"
#include "services/ScreenMaster.h"
#include "session/SceneNameConstants.h"
#include "session/StartScene.h"

namespace game {

void RegisterBootScene() {
    engine::Application::RegisterScene(SceneNameConstants::Zero, [](engine::Scene& scene) {
        scene.CreateNode("StartScene")->AddComponent<StartScene>();
        // F saves a screenshot in every scene of the run.
        engine::Node* screenshots = scene.CreateNode("ScreenMaster");
        screenshots->AddComponent<ScreenMaster>();
        engine::DontDestroyOnLoad(screenshots);
        // The developer overlay of development builds, over every later scene.
        AddDebuggingTool(scene);
    });
}

}  // namespace game
