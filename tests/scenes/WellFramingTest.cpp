// The level's camera is framed into the part of the play screen kept free for the well: at every
// screen shape, with a notch, in landscape and after a quarter turn, the piece waiting at the top
// and the well's floor are on screen inside that area, where no widget lies (the layout check
// holds the widgets off it). A framing of an area off the screen's middle shifts the lens.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CoreResources.h"
#include "core/MainCamera.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "scenes/LevelScene.h"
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

std::string Describe(const UiRect& r) {
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// A second of play at the most: the tutorial, which would open later, does not come.
class WellFramingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
    }
};

TEST_F(WellFramingTest, TheWaitingPieceAndTheFloorShowInTheFreeAreaAtEveryShape) {
    struct Shape {
        int width, height;
        engine::ScreenInsets insets;
    };
    const Shape shapes[] = {
        {540, 960, {}},  {432, 960, {}},   {444, 960, {40, 30, 0, 0}},   {600, 800, {}},
        {1280, 720, {}}, {1920, 1080, {}}, {2340, 1080, {0, 40, 90, 90}}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine::Input::SetScreenSize(shape.width, shape.height);
        engine::Input::SetSafeArea(shape.insets);
        engine::Application app;
        app.LoadSceneNow("Earth2");
        app.RunFrame();
        auto* ui = app.scene()->FindObjectOfType<UIController>();
        auto* pieces = app.scene()->FindObjectOfType<BlockController>();
        engine::Node* areaNode = app.scene()->FindNode("WellArea");
        ASSERT_TRUE(ui && pieces && areaNode);
        ui->menus->TouchToPlayBtn();
        app.RunFrame();
        app.RunFrame();
        const engine::Camera* camera = MainCamera::FindMainCamera();
        Block* piece = pieces->block.get();
        ASSERT_TRUE(camera && piece && !piece->waypoints.empty());
        const UiRect area = engine::RectTransform::Of(areaNode)->ScreenRect();
        const glm::ivec3 size = AuthoredData::Level("Earth2")->fieldSize;
        const auto expectInside = [&](const char* what) {
            for (const engine::Ref<engine::Node>& cube : piece->waypoints)
                for (float dx : {-0.5f, 0.5f})
                    for (float dy : {-0.5f, 0.5f})
                        for (float dz : {-0.5f, 0.5f}) {
                            const glm::vec2 p =
                                OnScreen(*camera, cube->position() + glm::vec3(dx, dy, dz));
                            EXPECT_TRUE(Inside(area, p)) << what << ": a corner of the waiting "
                                                         << "piece at " << p.x << "," << p.y
                                                         << " outside " << Describe(area);
                        }
            for (float x : {0.0f, static_cast<float>(size.x)})
                for (float z : {0.0f, static_cast<float>(size.z)}) {
                    const glm::vec2 p = OnScreen(*camera, {x, 0.0f, z});
                    EXPECT_TRUE(Inside(area, p)) << what << ": a corner of the floor at " << p.x
                                                 << "," << p.y << " outside " << Describe(area);
                }
        };
        expectInside("at the start");
        // A quarter turn of the camera frames the same.
        ui->commands->RotateCamera(true);
        for (int i = 0; i < 60; ++i)
            app.RunFrame();
        expectInside("after a quarter turn");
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

}  // namespace
}  // namespace game
