#include "scenes/Scenes.h"

#include "scenes/LevelScene.h"

namespace game {

void RegisterAllScenes() {
    RegisterBootScene();
    RegisterShopScenes();
    RegisterLevelScenes();
}

}  // namespace game
