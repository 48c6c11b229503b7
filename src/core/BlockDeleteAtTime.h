#pragma once
// A blasted cube's one component: the free rigid body the cube flies off as (a unit box of the
// cube's size, under gravity and collisions), which starts the material's dissolve on the next
// frame and removes the cube 6 s later. One component rather than a collider, a body and a timer:
// a cleared layer turns dozens of cubes into debris within one landing.

#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/physics/RigidBody.h"

namespace game {

class BlockDeleteAtTime : public engine::RigidBody {
  public:
    static constexpr float kLifetime = 6.0f;
    static constexpr float kMass = 5.0f;

    BlockDeleteAtTime() {
        mass = kMass;
        unitBox = true;
    }
    // Joins the physics world at its next step and takes the cube's renderer.
    void Load() override;
    void Start() override;

    engine::Ref<engine::MeshRenderer> target;
};

}  // namespace game
