#pragma once
// Pieces the three shop scenes share: the 3D stage behind the widgets (camera, light, sky) and
// the controller's node with its fader.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace game {

class ScreenFader;

struct ShopStage {
    glm::vec4 skyTop;
    glm::vec4 skyHorizon;
    glm::vec3 cameraPosition{0.0f, 0.0f, -20.0f};
    glm::vec3 cameraEuler{0.0f, 0.0f, 0.0f};
    bool starField = true;
};

// Camera, light, sky and (optionally) a field of small glowing cubes far behind.
void BuildShopStage(engine::Scene& scene, const ShopStage& stage);
// The node of the shop's controller with the scene's fader, which uncovers the scene on start.
engine::Node* BuildShopControllerNode(engine::Scene& scene, ScreenFader** fader);

// The message row under the balance (a refusal says why there); built last, over the rest.
void AddShopTooltips(engine::Node* root);

void BuildPlanetShopScene(engine::Scene& scene);
void BuildBlockShopScene(engine::Scene& scene);
void BuildBoostShopScene(engine::Scene& scene);

}  // namespace game
