// A node's kept world matrix follows every way it or a node above it can move, and stays put
// (version and all) while nothing moves.
#include "platform/engine/Node.h"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Scene.h"

namespace engine {
namespace {

// The world matrix worked out from scratch, up the chain of parents.
glm::mat4 Fresh(const Node& n) {
    // Reads only localMatrix() at each level, so a stale kept matrix cannot slip into the expected
    // value; a node without a parent ends the recursion.
    return n.parent() ? Fresh(*n.parent()) * n.localMatrix() : n.localMatrix();
}

// Compares entry by entry with an absolute tolerance, as the two sides may round differently. For
// values near 5 a float step is about 5e-7, so 1e-5 allows some twenty steps.
bool Near(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(a[c][r] - b[c][r]) > 1e-5f)
                return false;
    return true;
}

TEST(NodeTest, KeptWorldMatrixFollowsEveryMove) {
    Scene scene("NodeTest");
    Node* top = scene.CreateNode("top");
    Node* middle = top->AddChild("middle");
    Node* leaf = middle->AddChild("leaf");
    Node* other = scene.CreateNode("other");
    other->SetLocalPosition({0.0f, 5.0f, 0.0f});
    leaf->SetLocalPosition({1.0f, 0.0f, 0.0f});
    // The moves run in order on one tree, each starting from where the last left it, so reordering
    // them changes what they test. All are judged at the leaf: a move of top has to reach it
    // through two levels, a move of middle through one.
    struct Case {
        const char* what;
        std::function<void()> move;
    } cases[] = {
        {"the top's position",
         [&] {
             top->SetLocalPosition({2.0f, 0.0f, 1.0f});
         }},
        {"the middle's rotation",
         [&] { middle->SetLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 1, 0))); }},
        {"the top's scale",
         [&] {
             top->SetLocalScale({2.0f, 1.0f, 1.0f});
         }},
        {"a translation",
         [&] {
             middle->Translate({0.0f, 1.0f, 0.0f});
         }},
        {"a turn by angles",
         [&] {
             top->Rotate({0.0f, 30.0f, 0.0f});
         }},
        {"Euler angles",
         [&] {
             middle->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
         }},
        {"a world position",
         [&] {
             leaf->SetPosition({3.0f, 3.0f, 3.0f});
         }},
        {"a world rotation", [&] { leaf->SetRotation(glm::angleAxis(1.0f, glm::vec3(1, 0, 0))); }},
        {"a turn about a point",
         [&] {
             middle->RotateAround({0, 0, 0}, {0, 1, 0}, 45.0f);
         }},
        {"a new parent, kept in place", [&] { middle->SetParent(other, true); }},
        {"a new parent, not kept", [&] { middle->SetParent(top, false); }},
        {"to the top level", [&] { middle->SetParent(nullptr, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const glm::mat4 before = leaf->worldMatrix();
        const uint64_t version = leaf->worldVersion();
        // Reading the matrix or the version must not itself count as a move.
        EXPECT_EQ(leaf->worldVersion(), version) << "nothing moved in between";
        c.move();
        EXPECT_TRUE(Near(leaf->worldMatrix(), Fresh(*leaf)));
        // A new version is demanded only when the leaf's world matrix really changed. A move that
        // leaves it within the tolerance, as a new parent kept in place can, may keep the version
        // or change it.
        if (!Near(before, Fresh(*leaf))) {
            EXPECT_NE(leaf->worldVersion(), version);
        }
    }
}

}  // namespace
}  // namespace engine
