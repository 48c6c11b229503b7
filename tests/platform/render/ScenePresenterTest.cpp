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
