#include "session/SceneRestorer.h"

#include "platform/engine/Log.h"

namespace game {

void SceneRestorer::SaveScene() {
    if (ClearS)
        return;
    // A held system key asks every frame: say it once per scene.
    if (!told_)
        engine::Log::Info("SaveScene: saving a running game is not available yet");
    told_ = true;
}

void SceneRestorer::ClearSaves() {
    ClearS = true;
    engine::Log::Info("ClearSaves: saving blocked for this scene");
}

}  // namespace game
