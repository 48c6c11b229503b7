#include "scenes/Scenes.h"

#include "scenes/LevelScene.h"
#include "session/TutorialPresets.h"
#include "session/TutorialTemplates.h"

namespace game {

bool RegisterAllScenes(std::string* error) {
    RegisterBootScene();
    RegisterShopScenes();
    // The tutorial's templates, then its data files, which name them.
    TutorialTemplates::Register();
    if (!TutorialPresets::Load(error))
        return false;
    return RegisterLevelScenes(error);
}

}  // namespace game
