#pragma once
// Registers every scene of the game with the Application and every template with the resource
// table. Called once at start-up.

#include <string>

namespace game {

void RegisterBootScene();
void RegisterShopScenes();
// False, with the reason in `error`, when the planets' level files ask for what no scene can
// build (see RegisterLevelScenes).
bool RegisterAllScenes(std::string* error = nullptr);

}  // namespace game
