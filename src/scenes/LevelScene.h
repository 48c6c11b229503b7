#pragma once
// The level scenes "Earth2", "Tower" and "TrappistH": the well and its controllers, the camera
// rig, light and sky of the planet, the session controller with its play screen and fader, and
// the next-piece preview with its own camera.

#include <string>

namespace engine {
class Scene;
}

namespace game {

// Registers the three level scenes with the Application.
void RegisterLevelScenes();
// Builds the level scene `name` into `scene`; a level without authored data is built with the
// default setting (and an error in the log).
void BuildLevelScene(engine::Scene& scene, const std::string& name);

// Whether level scenes get the planet's scenery (on by default). Benchmarks turn it off to
// measure the game alone; the scenery draws from the game's random sequence, so games with and
// without it differ.
void SetLevelSceneryEnabled(bool enabled);

}  // namespace game
