#pragma once
// The decorative world around the well of a planet, all in bevelled cubes. A planet's level file
// names the kind of world it gets ("scenery"), and each kind has one builder:
//   "city"   a sunny city with a park, a rippling river and drifting clouds
//   "tower"  the well on top of a tall stone tower, with pulsing lamps and ticking clockwork
//   "polar"  an ice floe on a dark polar sea under the stars, a turning radar, slow clouds
//   "plain"  open ground
// A new look is one more builder in PlanetScenery.cpp and one row of its kind table.
//
// The well's column (x in [0, X], z in [0, Z], from the floor tiles at y = -0.5 up) is always
// left clear, and the ground around it stays low out to past the camera (which sits about
// 1.9 max(X, Z) + 4 in front of the well's centre), so nothing hides the play.

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/PlanetMood.h"
#include "platform/engine/EngineFwd.h"

namespace game {

// Builds the scenery of `kind` for the planet `planet` (whose name seeds the layout) under a new
// top-level node "Scenery" and returns it. An unknown kind gets the plain ground, with a warning.
engine::Node* BuildScenery(engine::Scene& scene, const std::string& kind, const std::string& planet,
                           glm::ivec3 fieldSize);

// Puts a planet's sky, ambient and sun on the scene: on its Light and RenderSettings when it has
// them, on new ones otherwise.
void ApplyMood(engine::Scene& scene, const PlanetMood& mood);

// The scenery kinds a level file may name.
std::vector<std::string> SceneryKinds();
bool HasSceneryKind(const std::string& kind);

// Name of a planet's scenery mesh in the mesh library, such as its water surface "River".
std::string SceneryMeshName(const std::string& planet, const std::string& part);

}  // namespace game
