#include "scenes/Scenes.h"

namespace game {

void RegisterAllScenes() {
    RegisterBootScene();
    RegisterShopScenes();
}

}  // namespace game
