// The scene presenter: what a scene's components turn into in the frame the renderer draws.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScenePresenter.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {
namespace {

std::shared_ptr<Material> MakeMaterial(const std::string& shader, glm::vec4 color) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_BaseColor", color);
    return m;
}

TEST(ScenePresenterTest, CollectsCamerasLightAndRenderersOfBothScenes) {
    Application app;
    auto renderer = CreateNullRenderer(200, 100);
    ScenePresenter presenter(*renderer);
    app.SetPresenter(&presenter);
    Application::RegisterScene("PresenterScene", [](Scene& s) {
        Node* cam = s.CreateNode("Camera");
        cam->SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->depth = 2;
        c->cullingMask = 5;
        c->clear = Camera::Clear::SolidColor;
        Node* sun = s.CreateNode("Sun");
        sun->SetLocalEulerAngles({90, 0, 0});
        sun->AddComponent<Light>()->shadows = true;
        auto* settings = s.CreateNode("Look")->AddComponent<RenderSettings>();
        settings->skyTop = {0.5f, 0.1f, 0.2f, 1};

        Node* debris = s.CreateNode("Debris");
        debris->SetPosition({1, 2, 3});
        auto dissolving = MakeMaterial("Lit", {1, 0, 0, 1});
        dissolving->SetFloat("_PlayingForward", 1);
        dissolving->SetFloat("_AppearFXTime", 3.5f);
        debris->AddComponent<MeshRenderer>("Cube", dissolving)->layer = 2;

        auto mark = MakeMaterial("Unlit", {0, 0, 1, 0.7f});
        mark->SetFloat("_Bevel", 0);
        s.CreateNode("Mark")->AddComponent<MeshRenderer>("Quad", mark)->castShadows = false;

        Node* hidden = s.CreateNode("Hidden");
        hidden->AddComponent<MeshRenderer>("Cube", MakeMaterial("Lit", {1, 1, 1, 1}));
        hidden->SetActive(false);
        s.CreateNode("Off")
            ->AddComponent<MeshRenderer>("Cube", MakeMaterial("Lit", {1, 1, 1, 1}))
            ->SetEnabled(false);
        Node* path = s.CreateNode("Path");
        path->SetPosition({10, 0, 0});
        auto* line = path->AddComponent<LineRenderer>();
        line->useWorldSpace = false;
        line->SetPositions({{0, 0, 0}, {0, 1, 0}});
        path->AddComponent<LineRenderer>()->SetPositions({{0, 0, 0}});  // too short to draw
        auto* sprite = s.CreateNode("Badge")->AddComponent<SpriteRenderer>();
        sprite->shape = SpriteShape::Circle;
        sprite->faceCamera = true;
        s.CreateNode("Odd")->AddComponent<MeshRenderer>("NoSuchMesh",
                                                        MakeMaterial("Lit", {1, 1, 1, 1}));
    });
    LogCapture log;
    ASSERT_TRUE(app.LoadSceneNow("PresenterScene"));
    Node* kept = app.persistent().CreateNode("Kept");
    kept->AddComponent<MeshRenderer>("Cube", MakeMaterial("Lit", {0, 1, 0, 1}));
    app.RunFrame();
    app.RunFrame();

    const RenderFrame& f = presenter.lastFrame();
    ASSERT_EQ(f.cameras.size(), 1u);
    EXPECT_EQ(f.cameras[0].order, 2.0f);
    EXPECT_EQ(f.cameras[0].layerMask, 5u);
    EXPECT_EQ(f.cameras[0].clear, RenderCamera::Clear::SolidColor);
    EXPECT_NEAR(f.light.direction.y, -1.0f, 1e-4f);
    EXPECT_TRUE(f.light.shadows);
    EXPECT_FLOAT_EQ(f.skyTop.r, 0.5f);

    // Debris, mark and the surviving cube; hidden, disabled and unknown-mesh renderers are not.
    ASSERT_EQ(f.meshes.size(), 3u);
    const MeshInstance& debris = f.meshes[0];
    EXPECT_EQ(debris.mesh, kMeshCube);
    EXPECT_EQ(debris.layer, 2);
    EXPECT_EQ(glm::vec3(debris.world[3]), glm::vec3(1, 2, 3));
    EXPECT_EQ(debris.material.baseColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(debris.material.playingForward, 1.0f);
    EXPECT_EQ(debris.material.appearFxTime, 3.5f);
    EXPECT_FALSE(debris.material.unlit);
    const MeshInstance& mark = f.meshes[1];
    EXPECT_EQ(mark.mesh, kMeshQuad);
    EXPECT_TRUE(mark.material.unlit);
    EXPECT_FALSE(mark.material.bevel);
    EXPECT_FALSE(mark.castsShadows);
    EXPECT_EQ(f.meshes[2].material.baseColor, glm::vec4(0, 1, 0, 1));
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0].points[1], glm::vec3(10, 1, 0));
    ASSERT_EQ(f.sprites.size(), 1u);
    EXPECT_EQ(f.sprites[0].shape, SpriteShape::Circle);
    EXPECT_TRUE(f.sprites[0].faceCamera);
    // The unknown mesh is reported once, not every frame.
    EXPECT_EQ(log.Count(LogLevel::Warning, "NoSuchMesh"), 1);
    Application::RegisterScene("PresenterScene", [](Scene&) {});
}

// Moves its node by a step every `period` frames, `times` times (0: for ever).
class Stepper : public Component {
  public:
    int period = 1;
    int times = 0;
    bool settle = false;  // says it has settled after its last move
    void Update() override {
        if (++frames_ % period == 0 && (times == 0 || moves_++ < times)) {
            node()->Translate({0.5f, 0.0f, 0.0f});
            if (settle && moves_ == times)
                GetComponent<MeshRenderer>()->Settle();
        }
    }

  private:
    int frames_ = 0, moves_ = 0;
};

// What stays still is handed over as static: everything on a scene's first frame, what comes
// to rest two frames after it stops, and never again what keeps moving every few frames.
TEST(ScenePresenterTest, WhatStaysStillIsStatic) {
    Application app;
    auto renderer = CreateNullRenderer(64, 64);
    ScenePresenter presenter(*renderer);
    app.SetPresenter(&presenter);
    Application::RegisterScene("PresenterStill", [](Scene& s) {
        s.CreateNode("Camera")->AddComponent<Camera>();
        auto add = [&](const char* name, int layer, int period, int times, bool settle = false) {
            Node* n = s.CreateNode(name);
            n->AddComponent<MeshRenderer>("Cube", MakeMaterial("Lit", {1, 1, 1, 1}))->layer = layer;
            if (period > 0) {
                auto* step = n->AddComponent<Stepper>();
                step->period = period;
                step->times = times;
                step->settle = settle;
            }
        };
        add("Still", 1, 0, 0);
        add("Mover", 2, 1, 0);          // every frame
        add("Lander", 3, 1, 10);        // ten frames, then rests
        add("Ticker", 4, 5, 0);         // every fifth frame
        add("Settler", 5, 4, 5, true);  // five moves, then says it has settled
        add("Piece", 6, 0, 0);
        s.FindNode("Piece")->GetComponent<MeshRenderer>()->keepsMoving = true;  // though still
    });
    ASSERT_TRUE(app.LoadSceneNow("PresenterStill"));
    auto isStatic = [&](int layer) {
        for (const MeshInstance& m : presenter.lastFrame().meshes)
            if (m.layer == layer)
                return m.isStatic;
        ADD_FAILURE() << "no instance of layer " << layer;
        return false;
    };
    std::vector<std::string> seen(7);
    for (int frame = 1; frame <= 40; ++frame) {
        app.RunFrame();
        for (int layer = 1; layer <= 6; ++layer)
            seen[static_cast<size_t>(layer)] += isStatic(layer) ? 'S' : '.';
    }
    EXPECT_EQ(seen[1], std::string(40, 'S'));
    EXPECT_EQ(seen[2], "S" + std::string(39, '.'));
    // Moves on frames 1 to 10 (the first frame's move is the one it appears with), static
    // from the second frame of its rest.
    EXPECT_EQ(seen[3], "S" + std::string(10, '.') + std::string(29, 'S'));
    // Still until its first tick on frame 5; after that it needs eight still frames and ticks
    // again before it has them.
    EXPECT_EQ(seen[4].substr(0, 4), "SSSS");
    EXPECT_EQ(seen[4].substr(4), std::string(36, '.'));
    // Moves on frames 4 to 20, then is static from the second frame of its rest as a newcomer
    // is, not after the long wait its many moves would ask for.
    EXPECT_EQ(seen[5], "SSS" + std::string(18, '.') + std::string(19, 'S'));
    EXPECT_EQ(seen[6], std::string(40, '.'));
    Application::RegisterScene("PresenterStill", [](Scene&) {});
}

TEST(ScenePresenterTest, QualityChangesReachTheRenderer) {
    Application app;
    auto renderer = CreateNullRenderer(64, 64);
    ScenePresenter presenter(*renderer);
    app.SetPresenter(&presenter);
    Application::RegisterScene("PresenterEmpty", [](Scene&) {});
    ASSERT_TRUE(app.LoadSceneNow("PresenterEmpty"));
    for (int level : {0, 1, 2, 7, -3}) {
        QualitySettings::SetQualityLevel(level);
        app.RunFrame();
        EXPECT_EQ(renderer->Quality(), std::clamp(level, 0, 2));
    }
}

// Through a real context: the scene camera's mirrored view keeps single-sided triangles visible
// from their front only, and the capture provider returns the drawn frame.
TEST(ScenePresenterTest, OffscreenSceneDrawsFrontFacesAndCaptures) {
    DisplayConfig config;
    config.width = 64;
    config.height = 64;
    config.offscreen = true;
    std::string error;
    auto display = Display::Create(config, &error);
    if (!display)
        GTEST_SKIP() << error;
    auto renderer = CreateGLRenderer(*display, &error);
    ASSERT_TRUE(renderer) << error;
    // A triangle in the x-y plane whose front faces -z, towards a camera at -z looking along +z.
    MeshBuilder b;
    b.AddTriangle({-2, -2, 0}, {0, 3, 0}, {2, -2, 0});
    MeshLibrary::Register("TestFrontTriangle", b.Build());

    Application app;
    ScenePresenter presenter(*renderer);
    app.SetPresenter(&presenter);
    static bool fromBehind = false;
    Application::RegisterScene("PresenterTriangle", [](Scene& s) {
        Node* cam = s.CreateNode("Camera");
        cam->SetPosition({0, 0, fromBehind ? 10.0f : -10.0f});
        if (fromBehind)
            cam->SetLocalEulerAngles({0, 180, 0});
        auto* c = cam->AddComponent<Camera>();
        c->clear = Camera::Clear::SolidColor;
        c->backgroundColor = {0, 0, 0, 1};
        s.CreateNode("Tri")->AddComponent<MeshRenderer>("TestFrontTriangle",
                                                        MakeMaterial("Unlit", {1, 1, 0, 1}));
    });
    for (bool behind : {false, true}) {
        fromBehind = behind;
        ASSERT_TRUE(app.LoadSceneNow("PresenterTriangle"));
        app.RunFrame();
        CapturedImage shot;
        ASSERT_TRUE(ScreenCapture::Capture(shot));
        ASSERT_EQ(shot.width, 64);
        size_t centre = (32 * 64 + 32) * 3;
        EXPECT_EQ(shot.rgb[centre] > 200, !behind) << "seen from " << (behind ? "behind" : "front");
        EXPECT_LT(shot.rgb[centre + 2], 30);
    }
    Application::RegisterScene("PresenterTriangle", [](Scene&) {});
}

}  // namespace
}  // namespace engine
