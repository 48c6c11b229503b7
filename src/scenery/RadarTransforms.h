#pragma once
// A turning radar dish: every rendered frame `child` turns by `childRot` degrees about its own
// forward axis (0, 0, 1). The step is per frame, so the dish turns faster at higher frame rates.

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Component.h"

namespace game {

class RadarTransforms : public engine::Component {
  public:
    engine::Ref<engine::Node> parent;  // this component's own node, taken at start
    engine::Ref<engine::Node> child;   // the node that spins
    glm::quat parentRot{1.0f, 0.0f, 0.0f, 0.0f};
    float childRot = 0.1f;  // degrees per frame

    void Start() override;
    void Update() override;
};

}  // namespace game
