#pragma once
// A box-shaped collision body on its node, for the node's RigidBody.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"

namespace engine {

class BoxCollider : public Component {
  public:
    glm::vec3 size{1.0f};    // edge lengths in the node's own units (times its scale)
    glm::vec3 center{0.0f};  // offset of the box from the node, in the node's axes
};

}  // namespace engine
