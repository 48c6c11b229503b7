#include "scenes/Scenes.h"

#include "scenes/LevelScene.h"

namespace game {

bool RegisterAllScenes(std::string* error) {
    RegisterBootScene();
    RegisterShopScenes();
    return RegisterLevelScenes(error);
}

}  // namespace game
