// A real level scene drawn offscreen: known cubes show in their colours where the camera projects
// them, and the play screen's text is drawn - at every quality preset of both kinds of device.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "audio/AudioResources.h"
#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockColor.h"
#include "core/BombLook.h"
#include "core/CoreResources.h"
#include "core/PlaneController.h"
#include "platform/engine/Application.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePresenter.h"
#include "platform/storage/Prefs.h"
#include "scenes/Scenes.h"

namespace {

// The falling piece to the well's back corner, its landing rows and marks following it and the
// grid: its marks, drop lines and outline show through what stands in front and would tint what
// a test looks at near the front.
void MovePieceAside(game::PlaneController& plane) {
    engine::Node* piece = plane.BlockTransform.get();
    ASSERT_NE(piece, nullptr);
    piece->SetPosition({4.5f, piece->position().y, 4.5f});
    plane.RecalculateStopBlockPosition();
    plane.ShadowSet();
}

// Gives the colour at a screen point, whose y counts up from the bottom, with channels from 0 to
// 1.
glm::vec3 Pixel(const engine::CapturedImage& img, glm::vec3 screen) {
    int x = static_cast<int>(screen.x);
    // In an image 960 high, screen y 0 is row 959 and screen y 959 is row 0.
    int y = img.height - 1 - static_cast<int>(screen.y);  // the image's rows start at the top
    // A point off the screen reads the nearest edge pixel instead of memory outside the image, so
    // a wrong projection ends in a failed colour check.
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    // Pixels are three bytes each with no padding between rows: x 10, y 2 in an image 540 wide
    // starts at (2 * 540 + 10) * 3 = 3270.
    size_t i = static_cast<size_t>((y * img.width + x) * 3);
    return glm::vec3(img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]) / 255.0f;
}

// The warmest pixel (the most red, and red over blue) within `radius` pixels of a projected point:
// a blast is a crowd of flames, flash and smoke, and which of them covers one exact pixel depends
// on the eye.
glm::vec3 WarmestNear(const engine::CapturedImage& img, glm::vec3 screen, int radius) {
    glm::vec3 best = Pixel(img, screen);
    for (int dy = -radius; dy <= radius; dy += 2)
        for (int dx = -radius; dx <= radius; dx += 2) {
            const glm::vec3 c = Pixel(img, screen + glm::vec3(dx, dy, 0.0f));
            if (2.0f * c.r - c.b > 2.0f * best.r - best.b)
                best = c;
        }
    return best;
}

// Earth2 drawn offscreen at 540x960 on a device of `device`'s class (the display's own choice
// when none is given), run until the fader has
// uncovered it: the field and the camera that fills the screen. Skips the test on a machine
// with no offscreen GL context; use as ASSERT_NO_FATAL_FAILURE(level.Open(...)) and return
// when the test IsSkipped().
struct OffscreenLevel {
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<engine::ScenePresenter> presenter;
    engine::Application app;
    game::PlaneController* plane = nullptr;
    engine::Camera* camera = nullptr;

    void Open(std::optional<engine::DeviceClass> device) {
        engine::DisplayConfig config;
        config.offscreen = true;
        config.width = 540;
        config.height = 960;
        config.deviceClass = device;
        std::string error;
        display = engine::Display::Create(config, &error);
        if (!display)
            GTEST_SKIP() << "no offscreen GL context: " << error;
        renderer = engine::CreateGLRenderer(*display, &error);
        ASSERT_TRUE(renderer) << error;
        engine::Input::SetScreenSize(renderer->Width(), renderer->Height());
        ASSERT_TRUE(game::AuthoredData::loaded() || game::LoadAuthoredData(&error)) << error;
        game::RegisterCoreResources();
        game::RegisterAudioResources();
        game::RegisterAllScenes();

        presenter = std::make_unique<engine::ScenePresenter>(*renderer);
        app.SetPresenter(presenter.get());
        app.LoadSceneNow("Earth2");
        for (int i = 0; i < 60; ++i)  // the fader uncovers the scene
            app.RunFrame();
        plane = app.scene()->FindObjectOfType<game::PlaneController>();
        ASSERT_NE(plane, nullptr);
        for (auto* c : app.scene()->FindObjectsOfType<engine::Camera>())
            if (c->viewport.z >= 0.99f && c->viewport.w >= 0.99f)
                camera = c;
        ASSERT_NE(camera, nullptr);
    }
};

struct Preset {
    engine::DeviceClass device;
    int quality;
};

class RenderedLevel : public ::testing::TestWithParam<Preset> {
  protected:
    // The quality level outlives the test, so it is set back to 2 even when the test was skipped
    // or failed.
    void TearDown() override { engine::QualitySettings::SetQualityLevel(2); }
};

TEST_P(RenderedLevel, KnownCubesShowInTheirColoursAndTheHudIsDrawn) {
    engine::QualitySettings::SetQualityLevel(GetParam().quality);
    OffscreenLevel level;
    ASSERT_NO_FATAL_FAILURE(level.Open(GetParam().device));
    if (IsSkipped())
        return;
    engine::Application& app = level.app;
    game::PlaneController* plane = level.plane;
    struct Known {
        glm::ivec3 cell;
        game::Color32 color;
    };
    const std::vector<Known> known = {{{0, 0, 0}, {230, 30, 30, 255}},
                                      {{2, 0, 1}, {240, 220, 20, 255}},
                                      {{1, 1, 1}, {30, 60, 230, 255}}};
    for (const Known& k : known) {
        engine::Node* cube = engine::Instantiate(
            *engine::Resources::Load("Box"), plane->node(),
            glm::vec3(k.cell.x + 0.5f, static_cast<float>(k.cell.y), k.cell.z + 0.5f));
        cube->GetComponentInChildren<game::BlockColor>()->setColor(k.color);
        plane->Matr.Set(k.cell.x, k.cell.y, k.cell.z, cube);
    }
    MovePieceAside(*plane);
    engine::Camera* camera = level.camera;
    // On the frame they arrive, and once they have stood still long enough to be drawn with
    // what stays put.
    engine::CapturedImage img;
    for (int frames : {1, 4}) {
        SCOPED_TRACE(frames);
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
        ASSERT_TRUE(engine::ScreenCapture::Capture(img));
        ASSERT_EQ(img.width, 540);
        for (const Known& k : known) {
            glm::vec3 centre(k.cell.x + 0.5f, static_cast<float>(k.cell.y), k.cell.z + 0.5f);
            glm::vec3 p = Pixel(img, camera->WorldToScreenPoint(centre, 540.0f, 960.0f));
            glm::vec3 want = glm::vec3(k.color) / 255.0f;
            // Light and shade change brightness, not which channels lead.
            int strongest = want.r >= want.g && want.r >= want.b ? 0 : (want.g >= want.b ? 1 : 2);
            int weakest = want.r <= want.g && want.r <= want.b ? 0 : (want.g <= want.b ? 1 : 2);
            EXPECT_GT(p[strongest] - p[weakest], 0.2f)
                << "cell " << k.cell.x << "," << k.cell.y << "," << k.cell.z << " shows " << p.r
                << " " << p.g << " " << p.b;
        }
    }

    // The play screen draws white text (the clock, the touch-to-play line) somewhere.
    int white = 0;
    for (size_t i = 0; i + 2 < img.rgb.size(); i += 3)
        if (img.rgb[i] > 235 && img.rgb[i + 1] > 235 && img.rgb[i + 2] > 235)
            ++white;
    EXPECT_GT(white, 200);
}

// The bomb reads as a dark body with a bright spark over the light floor, and its blast as fire
// where it goes off, gone again with the light as it was once the blast is over.
TEST(RenderedBomb, TheBombAndItsBlastAreDrawnAndTheBlastLeavesNothingBehind) {
    OffscreenLevel level;
    ASSERT_NO_FATAL_FAILURE(level.Open(std::nullopt));
    if (::testing::Test::IsSkipped())
        return;
    engine::Application& app = level.app;
    game::PlaneController* plane = level.plane;
    engine::Camera* camera = level.camera;
    const glm::vec3 centre(1.5f, 0.0f, 1.5f);
    auto at = [&](glm::vec3 world) {
        engine::CapturedImage img;
        EXPECT_TRUE(engine::ScreenCapture::Capture(img));
        return Pixel(img, camera->WorldToScreenPoint(world, 540.0f, 960.0f));
    };
    auto warmth = [](glm::vec3 c) { return c.r - c.b; };
    auto luma = [](glm::vec3 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    MovePieceAside(*plane);
    app.RunFrame();
    const glm::vec3 floor = at(centre);
    const glm::vec3 spark = centre + game::BombLook::kSparkAt;
    const glm::vec3 floorBehindSpark = at(spark);

    // An inert bomb standing in the cell: it never registers with the field.
    engine::Node* bomb =
        engine::Instantiate(*engine::Resources::Load("Bombs/Classic"), plane->node(), centre);
    engine::Destroy(bomb->GetComponent<game::Block>());
    for (int i = 0; i < 3; ++i)
        app.RunFrame();
    EXPECT_LT(luma(at(centre)), luma(floor) - 0.2f);
    EXPECT_GT(warmth(at(spark)), warmth(floorBehindSpark) + 0.2f);
    engine::Destroy(bomb);

    engine::Instantiate(*engine::Resources::Load("ExplosionEffect"), nullptr, centre);
    for (int i = 0; i < 8; ++i)
        app.RunFrame();
    engine::CapturedImage blast;
    ASSERT_TRUE(engine::ScreenCapture::Capture(blast));
    const glm::vec3 fire = WarmestNear(
        blast, camera->WorldToScreenPoint(centre + glm::vec3(0.0f, 0.5f, 0.0f), 540.0f, 960.0f),
        40);
    // Under the waiting screen's dimming, which caps every channel of the light floor already:
    // fire is much warmer (red over blue) than the floor was.
    EXPECT_GT(warmth(fire), warmth(floor) + 0.2f);
    for (int i = 0; i < 120; ++i)
        app.RunFrame();
    const glm::vec3 after = at(centre);
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(after[c], floor[c], 0.04f) << "channel " << c;
}

INSTANTIATE_TEST_SUITE_P(
    Presets, RenderedLevel,
    ::testing::Values(Preset{engine::DeviceClass::Gpu, 0}, Preset{engine::DeviceClass::Gpu, 1},
                      Preset{engine::DeviceClass::Gpu, 2}, Preset{engine::DeviceClass::Software, 0},
                      Preset{engine::DeviceClass::Software, 1},
                      Preset{engine::DeviceClass::Software, 2}),
    [](const ::testing::TestParamInfo<Preset>& info) {
        // Test names must be unique and may hold only letters, digits and underscores, so the
        // presets become Gpu0 to Software2.
        return std::string(info.param.device == engine::DeviceClass::Gpu ? "Gpu" : "Software") +
               std::to_string(info.param.quality);
    });

}  // namespace
