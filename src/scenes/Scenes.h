#pragma once
// Registers every scene of the game with the Application and every template with the resource
// table. Called once at start-up.

namespace game {

void RegisterBootScene();
void RegisterShopScenes();
void RegisterAllScenes();

}  // namespace game
