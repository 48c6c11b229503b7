#pragma once
// The carrier of a cube the magnet lifts: it rises on a beam toward height 20 and is removed,
// with its cube, once it passes 18.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UpperKiller : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // The beam: from point 0 (following the carrier) to point 1 (fixed above it).
    glm::vec3 linePoints[2]{};
    engine::Ref<engine::Node> line;  // the beam's visible node
    engine::Ref<engine::Node> child;
    float smoothTime = 1.5f;
    float yVelocity = 0.0f;

  private:
    void UpdateBeam();
};

}  // namespace game
