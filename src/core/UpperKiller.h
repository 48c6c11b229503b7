#pragma once
// The carrier of a cube the magnet lifts: it rises on a beam toward height 20 and is removed,
// with its cube, once it passes 18.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class UpperKiller : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // The beam: point 0 follows the carrier, point 1 is fixed above it.
    engine::Ref<engine::LineRenderer> line;
    engine::Ref<engine::Node> child;
    float smoothTime = 1.5f;
    float yVelocity = 0.0f;

  private:
    glm::vec3 top_{0.0f};
};

}  // namespace game
