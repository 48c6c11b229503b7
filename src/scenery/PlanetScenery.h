#pragma once
// The decorative world around the well of each planet, all in bevelled cubes: "Earth2" a sunny
// city with a park, a rippling river and drifting clouds; "Tower" the well on top of a tall
// stone tower at dusk, with pulsing lamps and ticking clockwork wheels; "TrappistH" an ice floe
// on a dark polar sea under the stars, with a turning radar and slow clouds. It also sets the
// planet's sky, ambient and sun: the scene's Light and RenderSettings when it has them, new
// ones otherwise.
//
// The well's column (x in [0, X], z in [0, Z], from the floor tiles at y = -0.5 up) is always
// left clear, and the ground around it stays low out to past the camera (which sits about
// 1.9 max(X, Z) + 4 in front of the well's centre), so nothing hides the play.

#include <glm/vec3.hpp>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

// Builds the scenery of `planet` under a new top-level node "Scenery" and returns it. An unknown
// planet gets a plain ground and the default sky, with a warning.
engine::Node* BuildScenery(engine::Scene& scene, const std::string& planet, glm::ivec3 fieldSize);

// Name of the mesh a planet's water surface uses in the mesh library ("" when it has none).
std::string WaterMeshName(const std::string& planet);

}  // namespace game
