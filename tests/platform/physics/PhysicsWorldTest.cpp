// Rigid bodies stepped by the application's fixed step: explosion falloff, gravity, and bodies
// leaving the world with their nodes.

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"

namespace engine {
namespace {

void BuildEmpty(Scene&) {}

class Physics : public ::testing::Test {
  protected:
    void SetUp() override {
        Application::RegisterScene("Physics", &BuildEmpty);
        app.LoadSceneNow("Physics");
    }
    RigidBody* Body(glm::vec3 at, float mass, bool gravity = true) {
        Node* n = app.scene()->CreateNode("Body");
        n->SetPosition(at);
        n->AddComponent<BoxCollider>();
        auto* b = n->AddComponent<RigidBody>();
        b->mass = mass;
        b->useGravity = gravity;
        return b;
    }
    Application app;
};

TEST_F(Physics, AnExplosionPushesAwayWithLinearFalloffToNothingAtItsRadius) {
    const float force = 3000.0f, radius = 20.0f, mass = 5.0f;
    const float xs[] = {2.0f, 6.0f, 12.0f, 20.4f, 25.0f};
    std::vector<RigidBody*> bodies;
    for (float x : xs) {
        bodies.push_back(Body({x, 0, 0}, mass, false));
        bodies.back()->AddExplosionForce(force, glm::vec3(0.0f), radius);
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        // The push acts over one fixed step at the body's face nearest to the centre.
        const float nearest = xs[i] - 0.5f;
        const float expected =
            std::max(0.0f, force * (1.0f - nearest / radius)) * Time::fixedDeltaTime() / mass;
        EXPECT_NEAR(bodies[i]->velocity().x, expected, 1e-3f) << "at x = " << xs[i];
        EXPECT_NEAR(bodies[i]->velocity().y, 0.0f, 1e-5f);
    }
    // A body that says it is a unit box, with no collider to find, is pushed the same.
    Node* n = app.scene()->CreateNode("UnitBox");
    n->SetPosition({6.0f, 0, 0});
    auto* unit = n->AddComponent<RigidBody>();
    unit->unitBox = true;
    unit->mass = mass;
    unit->AddExplosionForce(force, glm::vec3(0.0f), radius);
    EXPECT_FLOAT_EQ(unit->velocity().x, bodies[1]->velocity().x);

    EXPECT_FALSE(bodies[0]->simulated());
    app.Run(3);  // joins the world at the first fixed step, keeping its push
    EXPECT_TRUE(bodies[0]->simulated());
    EXPECT_GT(bodies[0]->node()->position().x, 2.05f);
    EXPECT_FLOAT_EQ(bodies[4]->node()->position().x, 25.0f);
}

TEST_F(Physics, BodiesFallUnderGravityAndLeaveTheWorldWithTheirNode) {
    RigidBody* b = Body({0, 0, 0}, 5.0f);
    Node* n = b->node();
    for (int i = 0; i < 60; ++i)  // one second
        app.RunFrame();
    EXPECT_LT(n->position().y, -4.0f);
    EXPECT_GT(n->position().y, -5.0f);
    EXPECT_EQ(PhysicsWorld::instance().bodyCount(), 1);
    Destroy(n);
    app.RunFrame();
    EXPECT_EQ(PhysicsWorld::instance().bodyCount(), 0);
}

TEST_F(Physics, ASceneChangeEmptiesTheWorld) {
    Body({0, 0, 0}, 1.0f);
    Body({3, 0, 0}, 1.0f);
    app.Run(3);
    EXPECT_EQ(PhysicsWorld::instance().bodyCount(), 2);
    app.LoadSceneNow("Physics");
    EXPECT_EQ(PhysicsWorld::instance().bodyCount() + PhysicsWorld::instance().pendingCount(), 0);
}

}  // namespace
}  // namespace engine
