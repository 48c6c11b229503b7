// The falling piece: screen-relative commands by camera quarter, the camera's quarter turns with
// the 360 / 359.8 cases, falling to the waiting height and the quick drop.

#include "CoreFixture.h"
#include "core/EventManager.h"

namespace game::test {
namespace {

class PieceControl : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        level.fieldSize = {5, 12, 5};
        Open();
        EventManager::StartListening(EventConstants::MoveBlock, Count("move", moves));
        EventManager::StartListening(EventConstants::RotateBlock, Count("rotate", rotates));
    }
    EventListener Count(const char* id, int& counter) {
        return EventListener::Make(static_cast<const void*>(this), id,
                                   [&counter](engine::Object*, const EventArgs&) { ++counter; });
    }
    float Yaw() const { return controller->roll->localEulerAngles().y; }
    void SetYaw(float d) {
        controller->roll->SetLocalRotation(glm::angleAxis(glm::radians(d), glm::vec3(0, 1, 0)));
    }
    int moves = 0, rotates = 0;
};

TEST_F(PieceControl, MoveCodesFollowTheCameraQuarter) {
    // Row: the camera's target turn; columns: the world step of move codes 0..3 (right, left,
    // up, down on the screen). A target of 360 still counts as quarter 0.
    struct Row {
        float targetRotate;
        glm::vec3 step[4];
    } rows[] = {
        {0, {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}},
        {90, {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}}},
        {180, {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}, {0, 0, 1}}},
        {270, {{0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}}},
        {360, {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}},
    };
    const glm::vec3 start(2.5f, 8.0f, 2.5f);
    for (const Row& row : rows)
        for (int code = 0; code < 4; ++code) {
            Block* b = Place("Cube", start);
            controller->targetRotate = row.targetRotate;
            const int before = moves;
            controller->MoveWithDir(code);
            ExpectNear(b->node()->position(), start + row.step[code]);
            EXPECT_EQ(moves, before + 1) << "quarter " << row.targetRotate << " code " << code;
        }
}

TEST_F(PieceControl, RotationCodesFollowTheCameraQuarter) {
    // A domino standing up: its second cube sits at +y from the root. Each turn action moves
    // that cube to a different side: +90 about x → +z, -90 about x → -z, -90 about z → +x,
    // +90 about z → -x.
    const glm::vec3 side[4] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {-1, 0, 0}};
    const int actions[4][4] = {{0, 1, 2, 3}, {2, 3, 1, 0}, {1, 0, 3, 2}, {3, 2, 0, 1}};
    const glm::vec3 start(2.5f, 8.0f, 2.5f);
    const glm::quat upright = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (int q = 0; q < 4; ++q)
        for (int code = 0; code < 4; ++code) {
            Block* b = Place("Duo", start, upright);
            controller->targetRotate = 90.0f * q;
            controller->RotateWithDir(code);
            ExpectNear(b->waypoints[1]->position() - b->node()->position(), side[actions[q][code]]);
        }
    EXPECT_EQ(rotates, 16);
}

TEST_F(PieceControl, RefusedMoveIsSilentAndRefusedTurnIsStillAnnounced) {
    Block* b = Place("Cube", {0.5f, 8.0f, 2.5f});
    controller->MoveWithDir(1);  // left, into the wall
    ExpectNear(b->node()->position(), {0.5f, 8.0f, 2.5f});
    EXPECT_EQ(moves, 0);
    const glm::quat before = b->node()->rotation();
    controller->RotateWithDir(0);  // the single cube may not turn
    EXPECT_EQ(rotates, 1);
    EXPECT_EQ(b->node()->rotation(), before);
}

TEST_F(PieceControl, ALeftTurnFrom270PassesThrough360AndSnapsTo0) {
    session->SetPause(false);
    controller->targetRotate = 270.0f;
    SetYaw(270.0f);
    controller->RotateCam(true);
    EXPECT_FLOAT_EQ(controller->targetRotate, 360.0f);
    EXPECT_EQ(controller->Quarter(), 0);
    int frames = 0;
    while (controller->targetRotate == 360.0f && frames < 600) {
        EXPECT_GE(Yaw(), 269.9f);  // never wraps the long way
        app.RunFrame();
        ++frames;
    }
    EXPECT_LT(frames, 600);
    EXPECT_FLOAT_EQ(controller->targetRotate, 0.0f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->yVelocity, 0.0f);
}

TEST_F(PieceControl, TwoQuickLeftTurnsFrom270HeadFor90FromJustPast0) {
    session->SetPause(false);
    controller->targetRotate = 270.0f;
    SetYaw(270.0f);
    controller->RotateCam(true);
    Frames(3);
    controller->RotateCam(true);
    EXPECT_NEAR(Yaw(), 0.1f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->targetRotate, 90.0f);
    EXPECT_FLOAT_EQ(controller->yVelocity, 0.0f);
    Frames(180);
    EXPECT_NEAR(Yaw(), 90.0f, 0.1f);
}

TEST_F(PieceControl, ARightTurnFrom0StartsAt359_8AndEasesTo270) {
    session->SetPause(false);
    controller->RotateCam(false);
    EXPECT_NEAR(Yaw(), 359.8f, 1e-3f);
    EXPECT_FLOAT_EQ(controller->targetRotate, 270.0f);
    float last = Yaw();
    for (int i = 0; i < 180; ++i) {
        app.RunFrame();
        EXPECT_LE(Yaw(), last + 1e-3f);  // only downward, the short way
        EXPECT_GE(Yaw(), 270.0f - 1e-3f);
        last = Yaw();
    }
    EXPECT_NEAR(Yaw(), 270.0f, 0.1f);
}

TEST_F(PieceControl, NothingMovesWhilePaused) {
    Block* b = Place("Cube", {2.5f, 9.0f, 2.5f});
    controller->RotateCam(true);
    Frames(30);
    EXPECT_TRUE(session->Pause());
    EXPECT_FLOAT_EQ(b->node()->position().y, 9.0f);
    EXPECT_NEAR(Yaw(), 0.0f, 1e-4f);
}

TEST_F(PieceControl, QuickDropOnTheWayDownStillStopsAtTheWaitingHeight) {
    session->SetPause(false);
    const float cameraY = controller->mainCamera->node()->position().y;
    Block* first = controller->block.get();
    ASSERT_NE(first, nullptr);
    engine::Ref<Block> firstRef(first);  // the piece is freed once it has landed
    EXPECT_NEAR(first->node()->position().y, cameraY, 0.1f);  // made at the camera's height
    controller->TurboDown();
    Frames(60);
    EXPECT_TRUE(controller->stopPosPassed);
    EXPECT_FLOAT_EQ(controller->SpeedFall, 0.0f);
    const float waiting = first->node()->position().y;
    EXPECT_LE(waiting, cameraY - 5.0f);
    EXPECT_GT(waiting, cameraY - 5.0f - 0.2f);

    // The camera rising while a piece waits does not move the piece; the next piece waits
    // 5 units below the new height.
    rig->node()->SetPosition(rig->node()->position() + glm::vec3(0, 3, 0));
    rig->startCameraHeight += 3.0f;  // so the landing below does not glide it back
    Frames(5);
    EXPECT_FLOAT_EQ(first->node()->position().y, waiting);

    const float scoreBefore = session->score;
    controller->TurboDown();
    Frames(90);
    EXPECT_FALSE(firstRef);
    EXPECT_FLOAT_EQ(session->score, scoreBefore + 1.0f);
    EXPECT_EQ(plane->blocksLowered, 1);
    EXPECT_EQ(plane->Matr.Count(), 1);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 7), sounds.end());
    Frames(60);
    Block* second = controller->block.get();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(controller->stopPosPassed);
    EXPECT_NEAR(second->node()->position().y, cameraY + 3.0f - 5.0f, 0.2f);
}

}  // namespace
}  // namespace game::test
