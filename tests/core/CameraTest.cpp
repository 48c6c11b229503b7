// The camera rig following the stack height, and the shake.

#include "CoreFixture.h"
#include "core/PrefKeys.h"

namespace game::test {
namespace {

// These tests check how the camera rig picks its height from the stack and glides to it, and how
// the shake moves the camera node around its rest position. The glide tests write the grid
// directly and then call ChangeCameraHeight by hand, since no piece lands to cause it. Effects are
// read by stepping frames of 1/60 s. Shake state is static in CameraShake, while the glide moves
// the rig's own node.
TEST_F(CoreTest, FindHeightNeverLooksAtLayerZero) {
    Open();
    struct Case {
        std::vector<glm::ivec3> cubes;
        int height;
    } cases[] = {
        {{}, 0}, {{{0, 0, 0}, {3, 0, 3}}, 0}, {{{1, 2, 1}}, 2}, {{{0, 0, 0}, {2, 11, 1}}, 11}};
    for (const Case& c : cases) {
        // A separate grid per case keeps the rows independent; the same node stands in for each
        // cube, since only occupancy matters here.
        BlockGrid grid(4, 12, 4);
        engine::Node* cube = Fill(0, 0, 0);
        for (glm::ivec3 p : c.cubes)
            grid.Set(p.x, p.y, p.z, cube);
        EXPECT_EQ(MainCamera::FindHeight(grid), c.height);
    }
}

TEST_F(CoreTest, TheRigGlidesOneUnitPerLayerAboveTheSecond) {
    Open();
    engine::Node* node = rig->node();
    const float start = rig->startCameraHeight;
    EXPECT_FLOAT_EQ(node->position().y, start);
    Fill(0, 2, 0);
    rig->ChangeCameraHeight(plane, plane->Matr);
    Frames(70);
    EXPECT_FLOAT_EQ(node->position().y, start);  // top at layer 2: stays

    // Height 3 is one layer above the second, so the target is start + 1.
    Fill(0, 3, 0);
    rig->ChangeCameraHeight(plane, plane->Matr);
    Frames(30);
    EXPECT_NEAR(node->position().y, start + 0.5f, 0.02f);  // linear over 1 s
    Frames(40);
    // Ends at the target or short of it by less than one frame's share (the next call then
    // glides again).
    EXPECT_LE(node->position().y, start + 1.0f);
    EXPECT_GT(node->position().y, start + 1.0f - 1.0f / 60.0f - 1e-4f);

    plane->Matr.Clear(0, 3, 0);
    plane->Matr.Clear(0, 2, 0);
    // Height is now 1, yet the rig returns to its start height and not below it.
    Fill(0, 1, 0);
    rig->ChangeCameraHeight(plane, plane->Matr);
    Frames(70);
    EXPECT_NEAR(node->position().y, start, 1.0f / 60.0f);
}

TEST_F(CoreTest, ASecondShakeRestartsTheFadeAroundTheSameRestAndEndsExactlyThere) {
    Open();
    engine::Node* camera = CameraShake::tr.get();
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera, rig->node());  // the glide and the shake move different nodes
    const glm::vec3 rest = camera->localPosition();
    CameraShake::Shake(0.6f, 0.2f);
    float largest = 0.0f;
    // 18 frames are 0.3 s, half of the 0.6 s shake, so the next call arrives while the camera is
    // still displaced.
    for (int i = 0; i < 18; ++i) {
        app.RunFrame();
        largest = std::max(largest, glm::length(camera->localPosition() - rest));
    }
    EXPECT_GT(largest, 0.0f);
    EXPECT_LE(largest, 0.2f);
    CameraShake::Shake(1.0f, 1.0f);  // radius-3 bomb
    // Taking the displaced position as the new rest would leave the camera off centre for good.
    EXPECT_EQ(CameraShake::originalPos, rest);
    for (int i = 0; i < 60; ++i) {
        app.RunFrame();
        EXPECT_LE(glm::length(camera->localPosition() - rest),
                  1.0f * (1.0f - CameraShake::percentComplete) + 1e-5f);
    }
    // Spare frames absorb rounding in the sum of sixty 1/60 s steps.
    Frames(2);
    EXPECT_EQ(camera->localPosition(), rest);
    EXPECT_FLOAT_EQ(CameraShake::percentComplete, 1.0f);
}

TEST_F(CoreTest, ShakingSwitchedOffDoesNothingButLetsARunningShakeFinish) {
    engine::Prefs::SetInt(PrefKeys::CameraShake, 0);
    Open();
    engine::Node* camera = CameraShake::tr.get();
    const glm::vec3 rest = camera->localPosition();
    CameraShake::Shake(0.6f, 0.2f);
    Frames(10);
    EXPECT_EQ(camera->localPosition(), rest);

    CameraShake::isActive = true;
    CameraShake::Shake(0.6f, 0.2f);
    Frames(10);
    CameraShake::isActive = false;  // the settings toggle
    CameraShake::Shake(0.0f, 0.0f);
    // Of the shake's 36 frames 10 have run, so 40 more carry it past its end.
    Frames(40);
    EXPECT_EQ(camera->localPosition(), rest);
}

}  // namespace
}  // namespace game::test
