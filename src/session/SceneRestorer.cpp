#include "session/SceneRestorer.h"

#include "platform/engine/Log.h"

namespace game {

void SceneRestorer::SaveScene() {
    if (ClearS)
        return;
    engine::Log::Info("SaveScene: saving a running game is not available yet");
}

void SceneRestorer::ClearSaves() {
    ClearS = true;
    engine::Log::Info("ClearSaves: saving blocked for this scene");
}

}  // namespace game
