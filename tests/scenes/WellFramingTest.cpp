// The level's camera is framed into the part of the play screen kept free for the well: at every
// screen shape, with a notch, in landscape, after a quarter turn and once the rig has risen with
// the stack, the roots of new pieces where they appear, the piece waiting below them, the stack's
// top and the well's floor are on screen inside that area, where no widget lies (the layout check
// holds the widgets off it), and the floor is drawn wide enough to read. A framing of an area off
// the screen's middle shifts the lens; one of an area with a corner cut away keeps clear of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "session/CommandRelay.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "ui/ViewFraming.h"

namespace game {
namespace {

using engine::UiRect;

glm::vec2 OnScreen(const engine::Camera& camera, glm::vec3 world) {
    const glm::vec3 p =
        camera.WorldToScreenPoint(world, static_cast<float>(engine::Input::screenWidth()),
                                  static_cast<float>(engine::Input::screenHeight()));
    return {p.x, p.y};
}

bool Inside(const UiRect& area, glm::vec2 p) {
    constexpr float kTolerance = 1.0f;
    return p.x >= area.x - kTolerance && p.x <= area.x + area.width + kTolerance &&
           p.y >= area.y - kTolerance && p.y <= area.y + area.height + kTolerance;
}

bool InsideAny(const std::vector<UiRect>& areas, glm::vec2 p) {
    return std::any_of(areas.begin(), areas.end(), [&](const UiRect& a) { return Inside(a, p); });
}

std::string Describe(const UiRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

std::string Describe(const std::vector<UiRect>& areas) {
    std::string out;
    for (const UiRect& r : areas)
        out += (out.empty() ? "" : " + ") + Describe(r);
    return out;
}

// A second of play at the most: the tutorial, which would open later, does not come.
class WellFramingTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(PrepareLevelScenes()); }
};

TEST_F(WellFramingTest, NewPiecesTheWaitingPieceTheStackAndTheFloorShowInTheFreeArea) {
    struct Shape {
        int width, height;
        engine::ScreenInsets insets;
        // The floor's near edge is at least this share of the screen's width: a well 6 cells
        // wide, and one of 4.
        float floorWidth[2];
    };
    // Upright phones show a board over half the screen wide; landscape puts it in the middle
    // column between the HUD's sides.
    const Shape shapes[] = {{540, 960, {}, {0.5f, 0.42f}},
                            {432, 960, {}, {0.58f, 0.55f}},
                            {444, 960, {40, 30, 0, 0}, {0.55f, 0.48f}},
                            {600, 800, {}, {0.38f, 0.3f}},
                            {1280, 720, {}, {0.2f, 0.15f}},
                            {1920, 1080, {}, {0.2f, 0.15f}},
                            {2340, 1080, {0, 40, 90, 90}, {0.16f, 0.12f}}};
    for (int well = 0; well < 2; ++well)
        for (const Shape& shape : shapes) {
            const char* level = well == 0 ? "Earth2" : "Tower";
            SCOPED_TRACE(std::string(level) + " " + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            engine::Input::SetScreenSize(shape.width, shape.height);
            engine::Input::SetSafeArea(shape.insets);
            engine::Application app;
            app.LoadSceneNow(level);
            app.RunFrame();
            auto* ui = app.scene()->FindObjectOfType<UIController>();
            auto* pieces = app.scene()->FindObjectOfType<BlockController>();
            auto* rig = app.scene()->FindObjectOfType<MainCamera>();
            ASSERT_TRUE(ui && pieces && rig && pieces->planeController);
            std::vector<UiRect> areas;
            for (const char* name : {"WellArea", "WellAreaAbove", "WellAreaTop"}) {
                engine::Node* node = app.scene()->FindNode(name);
                ASSERT_TRUE(node) << name;
                areas.push_back(engine::RectTransform::Of(node)->ScreenRect());
            }
            ui->menus->TouchToPlayBtn();
            app.RunFrame();
            const engine::Camera* camera = MainCamera::FindMainCamera();
            ASSERT_TRUE(camera);
            const glm::ivec3 size = AuthoredData::Level(level)->fieldSize;
            const auto expectInside = [&](const char* what, const char* where, glm::vec3 p) {
                const glm::vec2 s = OnScreen(*camera, p);
                EXPECT_TRUE(InsideAny(areas, s)) << where << ": " << what << " at " << s.x << ","
                                                 << s.y << " outside " << Describe(areas);
            };
            const auto expectPieceInside = [&](const char* what, const char* where) {
                for (const engine::Ref<engine::Node>& cube : pieces->block->waypoints)
                    for (float dx : {-0.5f, 0.5f})
                        for (float dy : {-0.5f, 0.5f})
                            for (float dz : {-0.5f, 0.5f})
                                expectInside(what, where, cube->position() + glm::vec3(dx, dy, dz));
            };
            // Where a piece may appear (its root, a cell from each wall, at the camera's height)
            // and every place a piece may wait, its cubes within a cell of the root.
            const auto expectPlayInside = [&](const char* where) {
                const float y = camera->node()->position().y;
                for (float x : {1.5f, size.x - 1.5f})
                    for (float z : {1.5f, size.z - 1.5f})
                        expectInside("where a piece appears", where, {x, y, z});
                for (float x : {0.0f, static_cast<float>(size.x)})
                    for (float z : {0.0f, static_cast<float>(size.z)})
                        for (float dy : {-1.5f, 1.5f})
                            expectInside("where a piece waits", where,
                                         {x, y + pieces->stopBlockPosYCamOffset + dy, z});
            };
            const auto floorCorners = [&](float y) {
                std::vector<glm::vec3> corners;
                for (float x : {0.0f, static_cast<float>(size.x)})
                    for (float z : {0.0f, static_cast<float>(size.z)})
                        corners.push_back({x, y, z});
                return corners;
            };
            const auto expectFloorInside = [&](const char* where) {
                for (const glm::vec3& c : floorCorners(-0.5f))
                    expectInside("a corner of the floor", where, c);
                // The near edge: the two corners lowest on the screen.
                std::vector<glm::vec2> s;
                for (const glm::vec3& c : floorCorners(-0.5f))
                    s.push_back(OnScreen(*camera, c));
                std::sort(s.begin(), s.end(), [](glm::vec2 a, glm::vec2 b) { return a.y < b.y; });
                const float share = std::abs(s[1].x - s[0].x) / shape.width;
                EXPECT_GE(share, shape.floorWidth[well]) << where << ": the floor's near edge";
            };

            expectInside("the new piece's root", "as it appears",
                         pieces->block->node()->position());
            expectPlayInside("at the start");
            expectFloorInside("at the start");
            for (int i = 0; i < 240 && !pieces->stopPosPassed; ++i)
                app.RunFrame();
            ASSERT_TRUE(pieces->stopPosPassed);
            expectPieceInside("a corner of the waiting piece", "at the start");

            // A quarter turn of the camera frames the same once it has come to rest.
            ui->commands->RotateCamera(true);
            for (int i = 0; i < 120; ++i)
                app.RunFrame();
            expectPlayInside("after a quarter turn");
            expectFloorInside("after a quarter turn");
            expectPieceInside("a corner of the waiting piece", "after a quarter turn");

            // A stack up to layer 6 lifts the rig by four: new pieces, the waiting piece and the
            // stack's top layer stay in the area.
            PlaneController* plane = pieces->planeController.get();
            engine::Node* cube = app.scene()->CreateNode("StackCube");
            for (int j = 0; j <= 6; ++j)
                plane->Matr.Set(j % size.x, j, 0, cube);
            rig->ChangeCameraHeight(plane, plane->Matr);
            for (int i = 0; i < 70; ++i)
                app.RunFrame();
            expectPlayInside("with the stack at layer 6");
            for (const glm::vec3& c : floorCorners(6.5f))
                expectInside("a corner of the stack's top", "with the stack at layer 6", c);
        }
}

TEST_F(WellFramingTest, AnAreaBesideTheMiddleShiftsTheLensToIt) {
    engine::Input::SetScreenSize(1000, 500);
    engine::Application app;
    engine::Application::RegisterScene(
        "Framing", [](engine::Scene& s) { s.CreateNode("Eye")->AddComponent<engine::Camera>(); });
    app.LoadSceneNow("Framing");
    auto* camera = app.scene()->FindObjectOfType<engine::Camera>();
    camera->node()->SetLocalPosition({0, 0, -10});
    // A box of 2 at the origin into the right half's middle third, its height the limit.
    const std::vector<glm::vec3> box = {{-1, -1, -1}, {1, 1, 1},   {-1, 1, -1}, {1, -1, 1},
                                        {1, 1, -1},   {-1, -1, 1}, {1, -1, -1}, {-1, 1, 1}};
    const UiRect area{600, 100, 300, 300};
    const ViewFraming::Lens lens = ViewFraming::Frame(
        camera->node()->localPosition(), camera->node()->localRotation(), box, area, {1000, 500});
    camera->fieldOfView = lens.fieldOfView;
    camera->lensShift = lens.shift;
    float top = 0, bottom = 500;
    for (const glm::vec3& c : box) {
        const glm::vec2 p = OnScreen(*camera, c);
        EXPECT_TRUE(Inside(area, p)) << p.x << "," << p.y;
        top = std::max(top, p.y);
        bottom = std::min(bottom, p.y);
    }
    // As large as fits: the box spans the area's height; its middle is the area's.
    EXPECT_NEAR(top - bottom, 300.0f, 2.0f);
    const glm::vec2 middle = OnScreen(*camera, {0, 0, 0});
    EXPECT_NEAR(middle.x, 750.0f, 2.0f);
    EXPECT_NEAR(middle.y, 250.0f, 2.0f);
}

TEST_F(WellFramingTest, AnAreaOfTwoPartsTakesTheWideOneWhereThePictureIsWide) {
    engine::Input::SetScreenSize(1000, 1000);
    // A picture wider at the top than at the foot (the well seen from above), framed into a
    // column with a wide band over it: the foot stays in the column, clear of the corners
    // beside it that the band leaves out, and the top spreads into the band.
    const std::vector<glm::vec3> shape = {{-0.5f, -1, 0}, {0.5f, -1, 0}, {-2, 1, 0}, {2, 1, 0}};
    const UiRect column{350, 100, 300, 800}, band{100, 600, 800, 300};
    const glm::vec3 eye{0, 0, -10};
    const glm::quat ahead{1, 0, 0, 0};
    engine::Application app;
    engine::Application::RegisterScene(
        "Framing", [](engine::Scene& s) { s.CreateNode("Eye")->AddComponent<engine::Camera>(); });
    app.LoadSceneNow("Framing");
    auto* camera = app.scene()->FindObjectOfType<engine::Camera>();
    camera->node()->SetLocalPosition(eye);
    const auto topWidth = [&](const ViewFraming::Lens& lens) {
        camera->fieldOfView = lens.fieldOfView;
        camera->lensShift = lens.shift;
        return OnScreen(*camera, shape[3]).x - OnScreen(*camera, shape[2]).x;
    };
    // The column alone holds the top's width, the band alone the height; together the picture
    // reaches down into the column as far as its sides clear the corners beside it.
    EXPECT_NEAR(topWidth(ViewFraming::Frame(eye, ahead, shape, column, {1000, 1000})), 300.0f,
                3.0f);
    EXPECT_NEAR(topWidth(ViewFraming::Frame(eye, ahead, shape, band, {1000, 1000})), 600.0f, 6.0f);
    EXPECT_NEAR(topWidth(ViewFraming::Frame(eye, ahead, shape, {column, band}, {1000, 1000})),
                750.0f, 8.0f);
    // Every point of the outline lies in the one part or the other.
    const int outline[4] = {0, 1, 3, 2};
    for (int e = 0; e < 4; ++e)
        for (float t = 0.0f; t <= 1.0f; t += 0.05f) {
            const glm::vec2 p =
                OnScreen(*camera, glm::mix(shape[outline[e]], shape[outline[(e + 1) % 4]], t));
            EXPECT_TRUE(InsideAny({column, band}, p)) << p.x << "," << p.y;
        }
}

}  // namespace
}  // namespace game
