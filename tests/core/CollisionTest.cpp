// Moves and turns against the walls and the grid, the wall kick, and landing with overflow.

#include "CoreFixture.h"
#include "core/GridMath.h"

namespace game::test {
namespace {

class Collision : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Open();  // 4 x 12 x 4
    }
};

TEST_F(Collision, MovesStayInsideTheWallsAndOutOfFixedCubes) {
    Fill(2, 3, 1);   // beside the test cube's layer
    Fill(1, 6, 1);   // one layer above a cube at y = 5.4
    Fill(3, 11, 3);  // in the top layer
    struct Case {
        glm::vec3 root;
        int x, z;
        bool allowed;
        const char* why;
    } cases[] = {
        {{0.5f, 5.0f, 0.5f}, -1, 0, false, "centre would be at x = -0.5"},
        {{3.5f, 5.0f, 0.5f}, 1, 0, false, "centre would be at x = X + 0.5"},
        {{2.5f, 5.0f, 3.5f}, 0, 1, false, "centre would be at z = Z + 0.5"},
        {{0.5f, 5.0f, 0.5f}, 1, 0, true, "free cell"},
        {{1.5f, 3.2f, 1.5f}, 1, 0, false, "occupied cell in the cube's layer"},
        {{0.5f, 5.4f, 1.5f}, 1, 0, false, "occupied cell in the layer above"},
        {{0.5f, 7.1f, 1.5f}, 1, 0, true, "the cube is above that cell"},
        {{2.5f, 11.0f, 3.5f}, 1, 0, true, "at y >= Y - 1 the grid is not tested"},
    };
    for (const Case& c : cases) {
        Place("Cube", c.root);
        EXPECT_EQ(plane->CheckMove(c.x, c.z), c.allowed) << c.why;
    }
}

TEST_F(Collision, ACubeMovedIntoTheTopLayerLandsAtOnceAndEndsTheGame) {
    Fill(3, 11, 3);
    Block* b = Place("Cube", {2.5f, 11.2f, 3.5f});
    controller->MoveWithDir(0);
    ExpectNear(b->node()->position(), {3.5f, 11.2f, 3.5f});
    EXPECT_FLOAT_EQ(plane->StopPosBlocks[0].y, 12.0f);
    app.RunFrame();
    EXPECT_TRUE(session->isGameOver());
    EXPECT_FALSE(controller->block);
}

TEST_F(Collision, ATurnOffTheWallIsKickedBackOneCell) {
    // A standing Line3 against the left wall; laying it flat along x puts its first cube at
    // x = -0.5, and the kick moves the piece one cell toward +x.
    const glm::quat standing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Block* b = Place("Line3", {0.5f, 6.0f, 1.5f}, standing);
    EXPECT_TRUE(plane->NewCheckIntersection({0, 0, 1}, -90.0f));
    ExpectNear(b->node()->position(), {1.5f, 6.0f, 1.5f});
    ExpectNear(CubeCentres()[0], {0.5f, 6.0f, 1.5f});
    ExpectNear(CubeCentres()[2], {2.5f, 6.0f, 1.5f});

    // The same turn with a kicked cell occupied: the piece is exactly as before.
    Fill(1, 6, 1);
    b = Place("Line3", {0.5f, 6.0f, 1.5f}, standing);
    const glm::vec3 position = b->node()->localPosition();
    const glm::quat rotation = b->node()->localRotation();
    EXPECT_FALSE(plane->NewCheckIntersection({0, 0, 1}, -90.0f));
    EXPECT_EQ(b->node()->localPosition(), position);
    EXPECT_EQ(b->node()->localRotation(), rotation);
}

TEST_F(Collision, APieceThatMayNotTurnKeepsItsOrientation) {
    Block* b = Place("Duo", {1.5f, 6.0f, 1.5f});
    b->Rotated = false;
    const glm::quat before = b->node()->rotation();
    plane->CheckRotate(1, 0);
    plane->CheckRotate(0, -1);
    EXPECT_EQ(b->node()->rotation(), before);
}

TEST_F(Collision, QuarterTurnsStayExact) {
    Block* b = Place("Tee4", {1.5f, 6.0f, 1.5f});
    for (int i = 0; i < 41; ++i)
        plane->CheckRotate(i % 3 == 0 ? 1 : 0, i % 3 == 0 ? 0 : -1);
    for (const glm::vec3& p : CubeCentres()) {
        EXPECT_NEAR(p.x - std::floor(p.x), 0.5f, 1e-5f);
        EXPECT_NEAR(p.z - std::floor(p.z), 0.5f, 1e-5f);
        EXPECT_NEAR(p.y, std::round(p.y), 1e-5f);
    }
    (void)b;
}

TEST_F(Collision, APieceStickingOutOfTheTopEndsTheGameAndKeepsItsLowerCubes) {
    // A vertical domino landing on a column filled to layer 10: its lower cube reaches layer 11
    // (Y - 1), its upper cube would be at 12.
    for (int j = 0; j <= 10; ++j)
        Fill(2, j, 2);
    const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    Place("Duo", {2.5f, 11.3f, 2.5f}, upright);
    session->SetPause(false);
    controller->TurboDown();
    Frames(10);
    EXPECT_TRUE(session->isGameOver());
    EXPECT_TRUE(plane->Matr.Occupied(2, 11, 2));
    EXPECT_EQ(plane->Matr.Count(), 12);
    EXPECT_FALSE(controller->block);
    EXPECT_EQ(plane->blocksLowered, 1);
}

TEST_F(Collision, ALongFrameNeverPushesACubeIntoAFixedOne) {
    // A lying domino over a low column (top at layer 0) and a high one (top at layer 2). After
    // a stall both cubes are past their landing rows; the one over the high column went deepest
    // and decides where the piece rests, so no cube is rounded into a fixed one.
    Fill(0, 0, 1);
    for (int j = 0; j <= 2; ++j)
        Fill(1, j, 1);
    Place("Duo", {0.5f, 4.0f, 1.5f});
    controller->TurboDown();
    session->SetPause(false);
    app.SetClock(std::make_unique<engine::FixedClock>(0.33f));
    app.RunFrame();  // falls 3.3 units, to y = 0.7
    EXPECT_EQ(plane->Matr.Count(), 6);
    EXPECT_TRUE(plane->Matr.Occupied(0, 3, 1));
    EXPECT_TRUE(plane->Matr.Occupied(1, 3, 1));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "cannot enter the grid"), 0);
}

}  // namespace
}  // namespace game::test
