// The falling piece's turns drawn over a moment: the cells turn at once, the picture follows;
// a refused turn nudges; a piece that lands meanwhile shows its own cubes again.

#include "CoreFixture.h"
#include "core/TurnEasing.h"
#include "platform/render/MeshRenderer.h"

namespace game::test {
namespace {

class TurnDrawing : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        level.fieldSize = {5, 12, 5};
        Open();
        session->SetPause(false);
    }
    // The copies drawn in the cubes' place, in the order of the cubes.
    std::vector<engine::Node*> Drawn() {
        std::vector<engine::Node*> out;
        for (engine::Node* n : app.scene()->rootNodes())
            if (n->name() == "DrawnCube")
                out.push_back(n);
        return out;
    }
    static bool Shown(const Block* b) {
        for (const auto& cube : b->waypoints)
            if (!cube->GetComponent<engine::MeshRenderer>()->enabled())
                return false;
        return true;
    }
    // Holds the piece where it is, so that only the turn moves what is drawn.
    void Hold() {
        controller->SpeedFall = 0.0f;
        controller->stopPosPassed = true;
    }
};

TEST_F(TurnDrawing, TheCellsTurnAtOnceAndThePictureFollowsOverATenthOfASecond) {
    // A domino lying along x: a roll about z stands it up.
    const glm::vec3 root(2.5f, 8.0f, 2.5f);
    Block* b = Place("Duo", root);
    Hold();
    const glm::vec3 before = b->waypoints[1]->position();
    controller->RotateWithDir(3);  // swipe left at quarter 0: +90 about z
    const glm::vec3 after = b->waypoints[1]->position();
    ExpectNear(after, root + glm::vec3(0, 1, 0));  // the cells have turned
    std::vector<engine::Node*> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_FALSE(Shown(b));
    ExpectNear(drawn[1]->position(), before);  // drawn where it stood
    // On the way: between the two places, on the arc about the root.
    Frames(2);
    const glm::vec3 mid = drawn[1]->position();
    EXPECT_GT(glm::distance(mid, before), 0.1f);
    EXPECT_GT(glm::distance(mid, after), 0.1f);
    EXPECT_NEAR(glm::distance(mid, root), 1.0f, 1e-4f);
    // Done: the copies are gone and the cubes show where the rules put them.
    Frames(6);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Shown(b));
    ExpectNear(b->waypoints[1]->position(), after);
}

TEST_F(TurnDrawing, AnotherTurnWhileOneIsDrawnGoesOnFromTheDrawnPose) {
    Block* b = Place("Duo", {2.5f, 8.0f, 2.5f});
    Hold();
    controller->RotateWithDir(3);
    Frames(2);
    const glm::vec3 drawnBefore = Drawn()[1]->position();
    controller->RotateWithDir(3);  // on to lying along -x
    std::vector<engine::Node*> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    ExpectNear(drawn[1]->position(), drawnBefore);  // no jump
    Frames(8);
    EXPECT_TRUE(Drawn().empty());
    ExpectNear(b->waypoints[1]->position() - b->node()->position(), {-1, 0, 0});
}

TEST_F(TurnDrawing, ARefusedTurnNudgesThePieceAndBringsItBack) {
    // A single cube never turns: the roll is refused, and still shows.
    const glm::vec3 root(2.5f, 8.0f, 2.5f);
    Block* b = Place("Cube", root);
    Hold();
    controller->RotateWithDir(0);
    ExpectNear(b->waypoints[0]->position(), root);
    EXPECT_EQ(b->node()->rotation(), glm::quat(1, 0, 0, 0));
    Frames(5);
    std::vector<engine::Node*> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_GT(glm::angle(drawn[0]->rotation()), glm::radians(5.0f));  // tipped toward the roll
    Frames(6);
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(Shown(b));
}

TEST_F(TurnDrawing, APieceThatLandsWhileItsTurnIsDrawnShowsItsOwnCubes) {
    Block* b = Place("Duo", {2.5f, 0.0f, 2.5f});
    Hold();
    controller->RotateWithDir(3);
    ASSERT_FALSE(Drawn().empty());
    const std::vector<engine::Ref<engine::Node>> cubes = b->waypoints;
    plane->KillBlock();  // fixed in the well, the piece's root goes
    Frames(1);
    EXPECT_TRUE(Drawn().empty());
    for (const auto& cube : cubes) {
        ASSERT_TRUE(cube);
        EXPECT_TRUE(cube->GetComponent<engine::MeshRenderer>()->enabled());
    }
}

}  // namespace
}  // namespace game::test
