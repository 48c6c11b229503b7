#pragma once
// Keeps the sky full of drifting clouds: 25 scattered across the sky when the scene starts,
// then one new cloud every 10 to 19 seconds inside a spawn box. The clouds themselves move
// and remove themselves (CloudMover).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace game {

class CloudGenerator : public engine::Component {
  public:
    // Cloud templates, one picked at random per cloud.
    std::vector<engine::Prefab> Clouds;
    // Size of the spawn box, centred on this node's position.
    glm::vec3 GenPos{0.0f};
    // Range of a cloud's uniform scale.
    glm::vec2 MinMaxSize{1.0f, 1.0f};

    static constexpr int kInitialClouds = 25;
    static constexpr int kScatterMinX = -100, kScatterMaxX = 90;

    void Start() override;

  private:
    engine::Sequence SpawnLoop();
    // Makes one cloud as a child of this node; with `scatter` its x is drawn from the whole sky.
    engine::Node* MakeCloud(bool scatter);
};

}  // namespace game
