// Offscreen rendering: real GL through SDL's offscreen driver; skipped where no context exists.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/engine/Gui.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

constexpr int kW = 240, kH = 320;

class GLRendererTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        DisplayConfig config;
        config.width = kW;
        config.height = kH;
        config.offscreen = true;
        config.msaa = 4;  // multisampled even on a software rasterizer, to cover that path
        display_ = Display::Create(config, &error_).release();
        if (display_)
            renderer_ = CreateGLRenderer(*display_, &error_).release();
    }
    static void TearDownTestSuite() {
        delete renderer_;
        delete display_;
        renderer_ = nullptr;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!renderer_)
            GTEST_SKIP() << "no offscreen GL context: " << error_;
        renderer_->SetQuality(2);
    }

    // A camera at `eye` looking along +z, as the game's cameras see (z mirrored into GL).
    static RenderCamera CameraAt(const glm::vec3& eye) {
        RenderCamera c;
        c.view = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1)) *
                 glm::inverse(glm::translate(glm::mat4(1.0f), eye));
        c.fieldOfView = 50.0f;
        return c;
    }
    static MeshInstance Cube(const glm::vec3& at, const glm::vec4& color) {
        MeshInstance m;
        m.world = glm::translate(glm::mat4(1.0f), at);
        m.material.baseColor = color;
        return m;
    }
    // Pixel (x, y from top) where a world point lands with the frame's first camera.
    static glm::ivec2 Project(const RenderFrame& f, const glm::vec3& p) {
        const RenderCamera& c = f.cameras[0];
        glm::vec4 clip = c.ProjectionFor(float(kW) / float(kH)) * c.view * glm::vec4(p, 1.0f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        return {int((ndc.x * 0.5f + 0.5f) * kW), int((0.5f - ndc.y * 0.5f) * kH)};
    }
    static PixelImage Render(const RenderFrame& f, const std::string& text = {}) {
        renderer_->BeginFrame();
        renderer_->Draw(f);
        Gui::BeginFrame();
        if (!text.empty())
            Gui::DrawText({10, 10, 220, 60}, text, 40.0f, {1, 1, 1, 1}, TextAlign::Left, true);
        renderer_->BeginOverlay();
        renderer_->EndOverlay();
        PixelImage img = renderer_->ReadPixels();
        renderer_->Present();
        Gui::BeginFrame();
        return img;
    }
    // Same hue, not too dark: the lit colour of a surface of that base colour.
    static bool LooksLike(const glm::vec3& got, const glm::vec3& want) {
        if (glm::length(got) < 0.15f)
            return false;
        return glm::dot(glm::normalize(got), glm::normalize(want)) > 0.95f;
    }

    static inline Display* display_ = nullptr;
    static inline Renderer* renderer_ = nullptr;
    static inline std::string error_;
};

TEST_F(GLRendererTest, CubesShowTheirColoursOverTheSkyAtEveryQuality) {
    RenderFrame f;
    f.skyTop = {0.1f, 0.2f, 0.8f};
    f.skyHorizon = {0.6f, 0.8f, 0.9f};
    f.cameras.push_back(CameraAt({0.0f, 0.0f, -10.0f}));
    struct Case {
        glm::vec3 at;
        glm::vec4 color;
    } cases[] = {{{-2.0f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.1f, 1.0f}},
                 {{0.0f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f}},
                 {{2.0f, 0.0f, 0.0f}, {0.1f, 0.2f, 1.0f, 1.0f}},
                 {{0.0f, 2.5f, 0.0f}, {0.9f, 0.9f, 0.1f, 1.0f}}};
    for (auto& c : cases)
        f.meshes.push_back(Cube(c.at, c.color));
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        renderer_->SetQuality(quality);
        PixelImage img = Render(f);
        ASSERT_EQ(img.width, kW);
        ASSERT_EQ(img.height, kH);
        for (auto& c : cases) {
            glm::ivec2 px = Project(f, c.at);
            glm::vec3 got = img.At(px.x, px.y);
            EXPECT_TRUE(LooksLike(got, glm::vec3(c.color)))
                << "cube at " << c.at.x << "," << c.at.y << " pixel " << px.x << "," << px.y
                << " = " << got.r << " " << got.g << " " << got.b;
        }
        // Corners show the sky: the top brighter blue than the horizon band's pale cyan.
        glm::vec3 corner = img.At(2, 2);
        EXPECT_GT(corner.b, corner.r + 0.2f);
        glm::vec3 horizon = img.At(2, kH / 2);
        EXPECT_NEAR(horizon.r, 0.6f, 0.08f);
        EXPECT_NEAR(horizon.b, 0.9f, 0.08f);
    }
}

TEST_F(GLRendererTest, CameraViewportLayersAndClear) {
    // Two cameras side by side; the right one clears to a solid colour and hides layer 3.
    RenderFrame f;
    RenderCamera left = CameraAt({0.0f, 0.0f, -8.0f});
    left.viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    RenderCamera right = left;
    right.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    right.clear = RenderCamera::Clear::SolidColor;
    right.clearColor = {1.0f, 0.0f, 1.0f, 1.0f};
    right.layerMask = ~(1u << 3);
    f.cameras = {left, right};
    MeshInstance cube = Cube({0.0f, 0.0f, 0.0f}, {0.1f, 0.9f, 0.1f, 1.0f});
    cube.layer = 3;
    f.meshes.push_back(cube);
    renderer_->SetQuality(1);
    PixelImage img = Render(f);
    EXPECT_TRUE(LooksLike(img.At(kW / 4, kH / 2), {0.1f, 0.9f, 0.1f}));
    glm::vec3 r = img.At(3 * kW / 4, kH / 2);
    EXPECT_NEAR(r.r, 1.0f, 0.02f);
    EXPECT_NEAR(r.g, 0.0f, 0.02f);
}

TEST_F(GLRendererTest, DissolvedCubeIsGoneAndFreshOneStays) {
    RenderFrame f;
    f.time = 20.0f;
    f.skyTop = f.skyHorizon = {0.2f, 0.2f, 0.9f};
    f.cameras.push_back(CameraAt({0.0f, 0.0f, -10.0f}));
    MeshInstance gone = Cube({-1.5f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.1f, 1.0f});
    gone.material.playingForward = 1.0f;
    gone.material.appearFxTime = 10.0f;  // ten seconds ago: fully dissolved
    MeshInstance fresh = Cube({1.5f, 0.0f, 0.0f}, {1.0f, 0.1f, 0.1f, 1.0f});
    fresh.material.playingForward = 1.0f;
    fresh.material.appearFxTime = 20.0f;  // just started
    f.meshes = {gone, fresh};
    PixelImage img = Render(f);
    glm::ivec2 a = Project(f, gone.world[3]), b = Project(f, fresh.world[3]);
    EXPECT_TRUE(LooksLike(img.At(a.x, a.y), {0.2f, 0.2f, 0.9f}));
    EXPECT_TRUE(LooksLike(img.At(b.x, b.y), {1.0f, 0.1f, 0.1f}));
}

TEST_F(GLRendererTest, OverlayTextDrawsLatinAndCyrillic) {
    RenderFrame f;
    f.skyTop = f.skyHorizon = {0.1f, 0.1f, 0.3f};
    f.cameras.push_back(CameraAt({0.0f, 0.0f, -10.0f}));
    PixelImage plain = Render(f);
    auto changed = [&](const PixelImage& img) {
        int n = 0;
        for (int y = 10; y < 70; ++y)
            for (int x = 10; x < 230; ++x)
                if (glm::length(img.At(x, y) - plain.At(x, y)) > 0.3f)
                    ++n;
        return n;
    };
    PixelImage latin = Render(f, "Score 12");
    PixelImage cyrillic = Render(f, "Привет");
    PixelImage fallback = Render(f, "??????");  // what missing glyphs would look like
    EXPECT_GT(changed(latin), 200);
    EXPECT_GT(changed(cyrillic), 200);
    int differ = 0;
    for (int y = 10; y < 70; ++y)
        for (int x = 10; x < 230; ++x)
            if (glm::length(cyrillic.At(x, y) - fallback.At(x, y)) > 0.3f)
                ++differ;
    EXPECT_GT(differ, 200);
}

TEST_F(GLRendererTest, DrawCallsDoNotGrowWithTheNumberOfCubes) {
    auto statsFor = [&](int cubes) {
        RenderFrame f;
        f.cameras.push_back(CameraAt({2.5f, 6.0f, -25.0f}));
        for (int i = 0; i < cubes; ++i)
            f.meshes.push_back(
                Cube({float(i % 6), float(i / 36), float((i / 6) % 6)}, {0.8f, 0.3f, 0.2f, 1.0f}));
        Render(f);
        return renderer_->Stats();
    };
    for (int quality : {0, 2}) {
        SCOPED_TRACE(quality);
        renderer_->SetQuality(quality);
        RenderStats few = statsFor(10), many = statsFor(500);
        EXPECT_EQ(few.drawCalls, many.drawCalls);
        EXPECT_GE(many.instances - few.instances, 490);
        EXPECT_GT(many.triangles, few.triangles);
    }
}

TEST(DisplayTest, FailureNamesTheDriverAndSuggestsHeadless) {
    DisplayConfig config;
    config.width = 0;
    config.offscreen = true;
    std::string error;
    EXPECT_EQ(Display::Create(config, &error), nullptr);
    EXPECT_NE(error.find("offscreen"), std::string::npos) << error;
    EXPECT_NE(error.find("try --headless or --offscreen"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
