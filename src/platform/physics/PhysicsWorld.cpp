#include "platform/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <map>
#include <tuple>

#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Globals.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

// Marks the application whose fixed step drives the world; lives in its surviving scene, so a
// new Application (a test) is seen as not installed yet.
class PhysicsStepMarker : public Component {};

// The marker of the application last seen installed; empty once that application is gone.
Ref<Component> g_installed;

// The one world: made by the first body that needs it, freed at the end of the program.
std::unique_ptr<PhysicsWorld>& World() {
    static std::unique_ptr<PhysicsWorld> world;
    return world;
}

// Frees the world once no body is left in it: the next run starts a fresh simulation, and
// the end of the program leaves nothing behind.
void FreeEmptyWorld() {
    auto& world = World();
    if (world && world->bodyCount() == 0 && world->pendingCount() == 0)
        world.reset();
}

const GlobalState kWorld(GlobalScope::Process, &FreeEmptyWorld, &FreeEmptyWorld);

}  // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::map<std::tuple<float, float, float>, std::unique_ptr<btBoxShape>> boxes;
};

PhysicsWorld& PhysicsWorld::instance() {
    auto& world = World();
    if (!world)
        world.reset(new PhysicsWorld());
    return *world;
}

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    SetGravity(gravity_);
}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Install(Application& app) {
    app.SetPhysicsStep([](float dt) { PhysicsWorld::instance().Step(dt); });
    auto* marker = app.persistent().FindObjectOfType<PhysicsStepMarker>();
    if (!marker)
        marker = app.persistent().CreateNode("PhysicsWorld")->AddComponent<PhysicsStepMarker>();
    g_installed = marker;
}

void PhysicsWorld::EnsureInstalled() {
    Application* app = Application::instance();
    if (!app)
        return;
    // Cheap when nothing changed: every new body asks.
    if (Component* marker = g_installed.get(); marker && marker->scene() == &app->persistent())
        return;
    Install(*app);
}

void PhysicsWorld::SetGravity(const glm::vec3& g) {
    gravity_ = g;
    impl_->world.setGravity(btVector3(g.x, g.y, g.z));
}

int PhysicsWorld::bodyCount() const {
    return static_cast<int>(bodies_.size());
}

btDiscreteDynamicsWorld& PhysicsWorld::world() {
    return impl_->world;
}

btCollisionShape* PhysicsWorld::BoxShape(const glm::vec3& h) {
    auto& shape = impl_->boxes[{h.x, h.y, h.z}];
    if (!shape)
        shape = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
    return shape.get();
}

void PhysicsWorld::Add(RigidBody* body) {
    if (body->queued_ || body->body_)
        return;
    body->queued_ = true;
    pending_.push_back(body);
}

void PhysicsWorld::Remove(RigidBody* body) {
    if (body->queued_) {
        pending_.erase(std::remove(pending_.begin(), pending_.end(), body), pending_.end());
        body->queued_ = false;
    }
    if (body->body_) {
        bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), body), bodies_.end());
        body->DestroyBody();
    }
}

void PhysicsWorld::Step(float dt) {
    if (!pending_.empty()) {
        // Swapped rather than moved, so both lists keep their storage: a cleared layer adds
        // dozens of bodies at once, again and again.
        joining_.swap(pending_);
        pending_.clear();
        for (RigidBody* body : joining_) {
            body->queued_ = false;
            body->CreateBody();
            if (body->body_)
                bodies_.push_back(body);
        }
        joining_.clear();
    }
    if (dt > 0.0f)
        impl_->world.stepSimulation(dt, 1, dt);
    for (RigidBody* body : bodies_)
        body->WritePose();
}

}  // namespace engine
