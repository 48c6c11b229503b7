#pragma once
// The level scenes, one per planet of data/levels/: the well and its controllers, the camera
// rig, light and sky of the planet, the session controller with its play screen and fader, the
// next-piece preview with its own camera, and the planet's scenery.

#include <string>

#include "platform/engine/EngineFwd.h"

namespace game {

// Checks what the planets' level files ask of the scenes (a scenery kind that exists, a scene
// name no other scene has, a title in both languages of the language file) and registers one
// level scene per planet, and the daily well's scene, with the Application. Loads the authored data
// first if that has not happened. False, with file, member and reason in `error`, when a planet
// cannot be built; then no level scene is registered.
bool RegisterLevelScenes(std::string* error = nullptr);
// Builds the level scene `name` into `scene`; a level without a level file is built with the
// default setting (and an error in the log).
void BuildLevelScene(engine::Scene& scene, const std::string& name);
// Builds the daily well of today (UTC, or the day a run pinned) into `scene`, the scene
// "Daily": the level of the day's planet, with the day's pieces, without boosts in play (every
// player plays the same well), and the daily session that keeps the day's one scored attempt.
void BuildDailyScene(engine::Scene& scene);

// Whether level scenes get the planet's scenery (on by default). Benchmarks turn it off to
// measure the game alone; the scenery draws from the game's random sequence, so games with and
// without it differ.
void SetLevelSceneryEnabled(bool enabled);

}  // namespace game
