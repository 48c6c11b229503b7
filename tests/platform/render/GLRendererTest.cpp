// Offscreen rendering: real GL through SDL's offscreen driver; skipped where no context exists.
// Every test runs with the presets of both kinds of device (a graphics card's multisampled), and
// with a software rasterizer's on an OpenGL ES 3.0 context, the API of phones and browsers.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Gui.h"
#include "platform/render/Display.h"
#include "platform/render/Renderer.h"

namespace engine {
namespace {

constexpr int kW = 240, kH = 320;

struct Device {
    DeviceClass device;
    bool gles;
    bool operator==(const Device& o) const { return device == o.device && gles == o.gles; }
};

class GLRendererTest : public ::testing::TestWithParam<Device> {
  protected:
    struct Context {
        std::unique_ptr<Display> display;
        std::unique_ptr<Renderer> renderer;
        std::string error;
    };
    // One context at a time (offscreen contexts of one process do not take turns reliably),
    // made again when the device class changes: each class's tests run as one suite.
    static Context& ContextFor(std::optional<Device> device) {
        static Context context;
        static std::optional<Device> made;
        if (made != device) {
            context.renderer.reset();
            context.display.reset();
            made = device;
            if (!device)
                return context;
            DisplayConfig config;
            config.width = kW;
            config.height = kH;
            config.offscreen = true;
            config.msaa = 4;
            config.deviceClass = device->device;
            config.gles = device->gles;
            context.display = Display::Create(config, &context.error);
            if (context.display)
                context.renderer = CreateGLRenderer(*context.display, &context.error);
        }
        return context;
    }
    static void TearDownTestSuite() { ContextFor(std::nullopt); }
    void SetUp() override {
        Context& c = ContextFor(GetParam());
        if (!c.renderer)
            GTEST_SKIP() << "no offscreen GL context: " << c.error;
        renderer_ = c.renderer.get();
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
        // Nothing the renderer asked of this API was refused.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return img;
    }
    // Same hue, not too dark: the lit colour of a surface of that base colour.
    static bool LooksLike(const glm::vec3& got, const glm::vec3& want) {
        if (glm::length(got) < 0.15f)
            return false;
        return glm::dot(glm::normalize(got), glm::normalize(want)) > 0.95f;
    }

    static bool Software() { return GetParam().device == DeviceClass::Software; }
    // A floor, a pillar and a box on a pole: something of every depth for the layer to hold.
    static RenderFrame Yard() {
        RenderFrame f;
        f.skyTop = {0.1f, 0.2f, 0.8f};
        f.skyHorizon = {0.6f, 0.8f, 0.9f};
        f.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
        RenderCamera c = CameraAt({0.0f, 4.0f, -12.0f});
        c.view = c.view * glm::rotate(glm::mat4(1.0f), glm::radians(-15.0f), glm::vec3(1, 0, 0));
        f.cameras.push_back(c);
        MeshInstance floor = Cube({0.0f, -1.0f, 0.0f}, {0.7f, 0.7f, 0.65f, 1.0f});
        floor.world = glm::scale(floor.world, glm::vec3(12.0f, 0.4f, 12.0f));
        f.meshes.push_back(floor);
        f.meshes.push_back(Cube({-2.0f, 0.0f, 1.0f}, {0.9f, 0.2f, 0.2f, 1.0f}));
        f.meshes.push_back(Cube({2.0f, 1.5f, 2.0f}, {0.2f, 0.4f, 0.9f, 1.0f}));
        return f;
    }
    static void MarkStatic(RenderFrame& f, bool on) {
        for (MeshInstance& m : f.meshes)
            m.isStatic = on;
    }
    // Mean colour difference of two pictures, 0..1.
    static float Difference(const PixelImage& a, const PixelImage& b) {
        double sum = 0.0;
        for (size_t i = 0; i < a.rgb.size(); ++i)
            sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
        return static_cast<float>(sum / 255.0 / static_cast<double>(a.rgb.size()));
    }

    static inline Renderer* renderer_ = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Gpu, GLRendererTest, ::testing::Values(Device{DeviceClass::Gpu, false}));
INSTANTIATE_TEST_SUITE_P(Software, GLRendererTest,
                         ::testing::Values(Device{DeviceClass::Software, false}));
INSTANTIATE_TEST_SUITE_P(SoftwareEs, GLRendererTest,
                         ::testing::Values(Device{DeviceClass::Software, true}));

TEST_P(GLRendererTest, CubesShowTheirColoursOverTheSkyAtEveryQuality) {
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

TEST_P(GLRendererTest, CameraViewportLayersAndClear) {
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

TEST_P(GLRendererTest, DissolvedCubeIsGoneAndFreshOneStays) {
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

TEST_P(GLRendererTest, OverlayTextDrawsLatinAndCyrillic) {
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

TEST_P(GLRendererTest, DrawCallsDoNotGrowWithTheNumberOfCubes) {
    auto statsFor = [&](int cubes) {
        RenderFrame f;
        // Without shadows: what moves casts its footprints in a fixed two draws, when they land
        // in view (here, in the void under the cubes, only for the taller stack).
        f.light.shadows = false;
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
        // Each measured once the camera has stood still and the (empty) static layer is drawn;
        // a few of the many cubes lie outside the view and are left out.
        statsFor(10);
        statsFor(10);
        RenderStats few = statsFor(10);
        RenderStats many = statsFor(500);
        EXPECT_EQ(few.drawCalls, many.drawCalls);
        EXPECT_GE(many.instances - few.instances, 450);
        EXPECT_GT(many.triangles, few.triangles);
    }
}

// What stands still is drawn once into the layer; the frames after start from a copy of it and
// show the same picture as drawing everything.
TEST_P(GLRendererTest, StaticLayerShowsWhatDrawingEverythingShows) {
    for (int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        renderer_->SetQuality(quality);
        RenderFrame f = Yard();
        MarkStatic(f, false);
        PixelImage full = Render(f);
        MarkStatic(f, true);
        Render(f);
        PixelImage copied = Render(f);
        const RenderStats& stats = renderer_->Stats();
        if (Software()) {
            EXPECT_EQ(stats.layerCopies, 1);
        }
        EXPECT_LT(Difference(full, copied), 0.01f);
    }
}

// A static instance that moves, changes or goes away is not left behind in the layer, and one
// that arrives joins it.
TEST_P(GLRendererTest, StaticLayerFollowsWhatChanges) {
    RenderFrame f = Yard();
    MarkStatic(f, true);
    const glm::ivec2 box = Project(f, f.meshes[2].world[3]);
    const glm::ivec2 pillar = Project(f, f.meshes[1].world[3]);
    Render(f);
    Render(f);
    const glm::vec3 floorColour = Render(f).At(box.x, box.y + 60);
    f.meshes[2].material.baseColor = {0.1f, 0.9f, 0.1f, 1.0f};  // the box turns green
    PixelImage recoloured = Render(f);
    EXPECT_TRUE(LooksLike(recoloured.At(box.x, box.y), {0.1f, 0.9f, 0.1f}));
    f.meshes.erase(f.meshes.begin() + 1);  // the pillar goes
    PixelImage gone = Render(f);
    EXPECT_FALSE(LooksLike(gone.At(pillar.x, pillar.y), {0.9f, 0.2f, 0.2f}));
    MeshInstance late = Cube({-2.0f, 0.0f, 1.0f}, {0.9f, 0.8f, 0.1f, 1.0f});
    late.isStatic = true;
    f.meshes.push_back(late);  // and a yellow one takes its place
    Render(f);
    PixelImage joined = Render(f);
    EXPECT_TRUE(LooksLike(joined.At(pillar.x, pillar.y), {0.9f, 0.8f, 0.1f}));
    EXPECT_TRUE(LooksLike(joined.At(box.x, box.y + 60), floorColour));
}

// A camera that shakes or glides a little still starts from the layer (shifted or warped), and
// what it shows stays where the camera now sees it.
TEST_P(GLRendererTest, SmallCameraMovesStartFromTheLayer) {
    RenderFrame f = Yard();
    MarkStatic(f, true);
    Render(f);
    Render(f);
    // A shake is followed by shifting the layer, a glide by warping it.
    struct Move {
        glm::vec3 by;
        const char* what;
        int RenderStats::*counted;
    } moves[] = {{{0.08f, -0.05f, 0.06f}, "shake", &RenderStats::layerShifts},
                 {{0.0f, 0.3f, 0.0f}, "glide", &RenderStats::layerWarps}};
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        RenderFrame moved = f;
        moved.cameras[0].view = f.cameras[0].view * glm::translate(glm::mat4(1.0f), -m.by);
        PixelImage img = Render(moved);
        if (Software()) {
            EXPECT_EQ(renderer_->Stats().*m.counted, 1);
        }
        for (size_t i : {size_t(1), size_t(2)}) {
            const glm::ivec2 px = Project(moved, moved.meshes[i].world[3]);
            EXPECT_TRUE(
                LooksLike(img.At(px.x, px.y), glm::vec3(moved.meshes[i].material.baseColor)))
                << "instance " << i;
        }
        Render(f);
    }
}

// The shadow of something that moves falls on the static layer at the high preset, and on a
// graphics card as everything else's does.
TEST_P(GLRendererTest, MovingBoxCastsItsShadowOnTheLayer) {
    RenderFrame f = Yard();
    f.light.direction = glm::vec3(0.0f, -1.0f, 0.0f);  // straight down
    MarkStatic(f, true);
    f.meshes.push_back(Cube({0.0f, 1.0f, 4.0f}, {0.9f, 0.9f, 0.9f, 1.0f}));  // not static
    const glm::ivec2 under = Project(f, {0.0f, -0.8f, 4.0f});
    const glm::ivec2 aside = Project(f, {-3.5f, -0.8f, 4.0f});
    ASSERT_TRUE(under.y > 0 && under.y < kH && aside.x > 0) << under.x << "," << under.y;
    Render(f);
    Render(f);
    PixelImage img = Render(f);
    const float shade =
        glm::length(img.At(under.x, under.y)) / glm::length(img.At(aside.x, aside.y));
    EXPECT_LT(shade, 0.85f);
    // It follows the box as the box moves.
    f.meshes.back().world = glm::translate(glm::mat4(1.0f), glm::vec3(-3.5f, 1.0f, 4.0f));
    img = Render(f);
    EXPECT_LT(glm::length(img.At(aside.x, aside.y)) / glm::length(img.At(under.x, under.y)), 0.85f);
}

// What moves is hidden behind what stands still, also where something that moved stood in
// front of it a frame before (the frame keeps the layer's depth only where things are drawn).
TEST_P(GLRendererTest, MovingCubeBehindTheLayerIsHidden) {
    RenderFrame f = Yard();
    MarkStatic(f, true);
    const glm::vec3 pillar = f.meshes[1].world[3];
    const glm::ivec2 px = Project(f, pillar);
    const glm::vec3 eye(glm::inverse(f.cameras[0].view)[3]);
    Render(f);
    Render(f);
    RenderFrame before = f;  // a green cube between the camera and the pillar
    before.meshes.push_back(Cube(eye + 0.8f * (pillar - eye), {0.1f, 0.9f, 0.1f, 1.0f}));
    EXPECT_TRUE(LooksLike(Render(before).At(px.x, px.y), {0.1f, 0.9f, 0.1f}));
    RenderFrame after = f;  // and then a yellow one behind it
    after.meshes.push_back(Cube(eye + 1.15f * (pillar - eye), {0.9f, 0.8f, 0.1f, 1.0f}));
    PixelImage img = Render(after);
    if (Software()) {
        EXPECT_EQ(renderer_->Stats().layerCopies, 1);
    }
    EXPECT_TRUE(LooksLike(img.At(px.x, px.y), {0.9f, 0.2f, 0.2f}));
    // And while the camera shakes a little (the layer copied shifted).
    after.cameras[0].view =
        f.cameras[0].view * glm::translate(glm::mat4(1.0f), -glm::vec3(0.08f, -0.05f, 0.06f));
    img = Render(after);
    if (Software()) {
        EXPECT_EQ(renderer_->Stats().layerShifts, 1);
    }
    const glm::ivec2 shaken = Project(after, pillar);
    EXPECT_TRUE(LooksLike(img.At(shaken.x, shaken.y), {0.9f, 0.2f, 0.2f}));
}

// Landing cells behind a tall stack: what shows through (a cube, a mark lying on the floor, an
// outline's edge) is seen through the stack, in the static layer's frames too; without the flag
// the stack hides it, and with nothing in front the flag changes nothing.
TEST_P(GLRendererTest, WhatShowsThroughStaysVisibleBehindATallStack) {
    const glm::vec4 green{0.1f, 0.9f, 0.1f, 1.0f};
    RenderFrame base;
    base.light.direction = glm::normalize(glm::vec3(0.4f, -1.0f, 0.3f));
    base.cameras.push_back(CameraAt({0.0f, 4.0f, -12.0f}));
    RenderFrame stacked = base;
    for (int y = 0; y < 6; ++y) {
        stacked.meshes.push_back(Cube({0.0f, float(y), 0.0f}, {0.8f, 0.3f, 0.3f, 1.0f}));
        stacked.meshes.back().isStatic = true;
    }
    enum class Kind { Cube, Mark, Edge };
    struct Case {
        Kind kind;
        glm::vec3 at;
    } cases[] = {{Kind::Cube, {0.0f, 1.0f, 4.0f}},
                 {Kind::Mark, {0.0f, -0.5f, 4.0f}},
                 {Kind::Edge, {0.0f, 0.5f, 4.0f}}};
    const auto with = [&](RenderFrame f, const Case& c, bool through) {
        switch (c.kind) {
            case Kind::Cube:
                f.meshes.push_back(Cube(c.at, green));
                f.meshes.back().showsThrough = through;
                break;
            case Kind::Mark: {
                SpriteInstance s;
                s.world = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), c.at),
                                                 glm::radians(90.0f), glm::vec3(1, 0, 0)),
                                     glm::vec3(0.9f));
                s.color = green;
                s.shape = SpriteShape::RoundRect;
                s.showsThrough = through;
                f.sprites.push_back(s);
                break;
            }
            case Kind::Edge: {
                LineStrip l;
                l.points = {c.at - glm::vec3(1, 0, 0), c.at + glm::vec3(1, 0, 0)};
                l.segments = true;
                l.width = 0.3f;
                l.color = green;
                l.showsThrough = through;
                f.lines.push_back(l);
                break;
            }
        }
        return f;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const glm::ivec2 px = Project(base, c.at);
        // The stack in front, kept in the static layer once it has stood still.
        Render(with(stacked, c, true));
        glm::vec3 got = Render(with(stacked, c, true)).At(px.x, px.y);
        EXPECT_GT(got.g, got.r + 0.1f) << got.r << " " << got.g << " " << got.b;
        got = Render(with(stacked, c, false)).At(px.x, px.y);
        EXPECT_GT(got.r, got.g + 0.1f) << got.r << " " << got.g << " " << got.b;
        // Nothing in front: drawn once, as without the flag.
        EXPECT_LT(Difference(Render(with(base, c, true)), Render(with(base, c, false))), 0.002f);
    }
}

// A screen with nothing in play dims the whole frame under its menu: what moves over the
// static layer is dimmed with it, and leaves nothing behind when it goes.
TEST_P(GLRendererTest, DimmedScreenShowsWhatMovesUnderTheDimmer) {
    auto render = [](const RenderFrame& f, bool dim) {
        renderer_->BeginFrame();
        renderer_->Draw(f);
        Gui::BeginFrame();
        Gui::DrawText({10, 10, 220, 60}, "under", 40.0f, {1, 1, 1, 1}, TextAlign::Left, true);
        if (dim)
            Gui::DrawRect({0, 0, float(kW), float(kH)}, {0.0f, 0.0f, 0.1f, 0.5f}, 0.0f);
        Gui::DrawText({10, 80, 220, 60}, "over", 40.0f, {1, 1, 1, 1}, TextAlign::Left, true);
        renderer_->BeginOverlay();
        renderer_->EndOverlay();
        PixelImage img = renderer_->ReadPixels();
        renderer_->Present();
        Gui::BeginFrame();
        return img;
    };
    RenderFrame f = Yard();
    MarkStatic(f, true);
    const glm::vec3 pillar = f.meshes[1].world[3];
    const glm::ivec2 px = Project(f, pillar);
    const glm::vec3 eye(glm::inverse(f.cameras[0].view)[3]);
    render(f, true);
    render(f, true);
    const PixelImage still = render(f, true);
    RenderFrame moving = f;
    moving.meshes.push_back(Cube(eye + 0.8f * (pillar - eye), {0.1f, 0.9f, 0.1f, 1.0f}));
    const glm::vec3 bright = render(moving, false).At(px.x, px.y);
    const PixelImage dimmed = render(moving, true);
    if (Software()) {
        EXPECT_EQ(renderer_->Stats().partialFrames, 1);
    }
    EXPECT_TRUE(LooksLike(dimmed.At(px.x, px.y), {0.1f, 0.9f, 0.1f}));
    EXPECT_LT(glm::length(dimmed.At(px.x, px.y)), 0.8f * glm::length(bright));
    // Away from the cube, and once it has gone, the frame is the still one.
    EXPECT_LT(glm::length(dimmed.At(20, kH - 20) - still.At(20, kH - 20)), 0.02f);
    EXPECT_LT(Difference(render(f, true), still), 0.002f);
}

// A frame that keeps its pixels is drawn again only where something changes: after a cube has
// crossed the screen under a clock that counts down, the frame is the one drawing it whole shows.
TEST_P(GLRendererTest, AFrameDrawnInPartShowsWhatAWholeOneShows) {
    for (int quality : {0, 2}) {
        SCOPED_TRACE(quality);
        renderer_->SetQuality(quality);
        RenderFrame f = Yard();
        MarkStatic(f, true);
        f.meshes.push_back(Cube({-3.0f, 0.5f, -1.0f}, {0.1f, 0.9f, 0.1f, 1.0f}));
        const glm::ivec2 start = Project(f, f.meshes.back().world[3]);
        PixelImage last;
        int partial = 0;
        for (int step = 0; step < 6; ++step) {
            f.meshes.back().world[3].x = -3.0f + static_cast<float>(step);
            last = Render(f, "0" + std::to_string(9 - step));
            partial += renderer_->Stats().partialFrames;
        }
        if (Software()) {
            EXPECT_GE(partial, 3);
        }
        renderer_->SetQuality(quality);  // everything drawn afresh
        const PixelImage whole = Render(f, "04");
        EXPECT_LT(Difference(last, whole), 0.004f);
        EXPECT_LT(glm::length(last.At(start.x, start.y) - whole.At(start.x, start.y)), 0.05f)
            << "nothing left where the cube started";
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
