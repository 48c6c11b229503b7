#pragma once
// The physics world: a rigid-body simulation stepped once per fixed step of the Application.
// Gravity pulls along -y (9.81 units/s², one unit being a cube edge).

#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btCollisionShape;
class btDiscreteDynamicsWorld;

namespace engine {

class Application;
class RigidBody;

class PhysicsWorld {
  public:
    // The one world, made on first use. Between tests and at the end of the program a world
    // with no body left is freed (the next use makes a fresh one).
    static PhysicsWorld& instance();

    // Steps the world from `app`'s fixed step.
    static void Install(Application& app);
    // Installs on the running application unless that was done already.
    static void EnsureInstalled();

    // One step: bodies made since the last step join the world (with their kept forces), the
    // simulation advances by `dt`, and every body's pose is written to its node.
    void Step(float dt);

    void SetGravity(const glm::vec3& g);
    glm::vec3 gravity() const { return gravity_; }
    // Bodies in the world, and bodies waiting to join.
    int bodyCount() const;
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    btDiscreteDynamicsWorld& world();
    // A shared box shape of these half extents.
    btCollisionShape* BoxShape(const glm::vec3& halfExtents);

    ~PhysicsWorld();

  private:
    friend class RigidBody;
    PhysicsWorld();
    void Add(RigidBody* body);
    void Remove(RigidBody* body);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> pending_;
    std::vector<RigidBody*> joining_;  // the bodies joining in the running step
    glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
