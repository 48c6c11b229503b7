#pragma once
// A free rigid body moved by the physics world: gravity and collisions apply, and after every
// physics step the body's pose is written to its node. The shape comes from a BoxCollider on the
// same node (a unit box when there is none).
//
// The body joins the world at the next physics step, so that making many bodies in one frame
// (a cleared layer) costs only the components; forces added before then are kept and applied
// when it joins.

#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/physics/BoxCollider.h"

class btRigidBody;

namespace engine {

class BoxCollider;

enum class ForceMode {
    Force,           // a push over one physics step: impulse = force × step
    Impulse,         // an instant change of momentum
    VelocityChange,  // an instant change of velocity, whatever the mass
};

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    // Makes sure the physics world steps with the running application.
    void Load() override;
    void OnDestroy() override;

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    // A push away from `centre` that weakens linearly with distance, to nothing at `radius`,
    // acting at the body's point nearest to the centre (so the body also spins). A body at the
    // centre is pushed straight up.
    void AddExplosionForce(float force, const glm::vec3& centre, float radius,
                           ForceMode mode = ForceMode::Force);

    glm::vec3 velocity() const;
    void SetVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;
    // Whether the body has joined the physics world.
    bool simulated() const { return body_ != nullptr; }

    float mass = 1.0f;
    bool useGravity = true;
    // The body's shape; when empty, the BoxCollider of the node is looked up on first need.
    Ref<BoxCollider> collider;
    // The body is a unit box (times the node's scale) without a BoxCollider: the search for
    // one is skipped, which matters when dozens of bodies are made in one frame.
    bool unitBox = false;

  private:
    friend class PhysicsWorld;
    void CreateBody();
    void DestroyBody();
    void WritePose();

    glm::vec3 WorldPosition() const;
    const glm::vec3& HalfExtents();

    std::unique_ptr<btRigidBody> body_;
    bool queued_ = false;
    bool extentsKnown_ = false;
    // Kept until the body exists.
    glm::vec3 pendingImpulse_{0.0f};
    glm::vec3 pendingTorqueImpulse_{0.0f};
    glm::vec3 pendingVelocityChange_{0.0f};
    glm::vec3 pendingVelocity_{0.0f};
    bool velocitySet_ = false;
    glm::vec3 halfExtents_{0.5f};
};

}  // namespace engine
