#pragma once
// Moves a cloud a fixed step per rendered frame (not scaled by frame time) and removes it once
// it has drifted to x >= 130.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace game {

class CloudMover : public engine::Component {
  public:
    glm::vec3 Direction{1.0f, 0.0f, 0.0f};
    // Range of the per-frame speed drawn at start.
    glm::vec2 SpeedRange{0.02f, 0.06f};
    float Speed = 0.0f;

    static constexpr float kRemoveX = 130.0f;

    void Start() override;
    void Update() override;
};

}  // namespace game
