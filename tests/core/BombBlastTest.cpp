// The bomb's look and its blast: what the blast draws is gone after its time, the light comes
// back as it was, the shake follows the player's switch, and drawing or not changes nothing in
// the game.

#include <functional>

#include "CoreFixture.h"
#include "core/BlastLight.h"
#include "core/BombFuse.h"
#include "core/BombLook.h"
#include "core/ExplosionFlash.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game::test {
namespace {

class BombBlastTest : public CoreTest {
  protected:
    // A lit scene that is drawn (by a presenter that draws nothing), as a window's is.
    void OpenDrawn() {
        app.SetPresenter(&drawing);
        Open();
        engine::Node* sun = app.scene()->CreateNode("Sun");
        light = sun->AddComponent<engine::Light>();
        light->intensity = 0.9f;
        settings = sun->AddComponent<engine::RenderSettings>();
    }

    // A bomb of radius 1 in place of the piece at (1.5, 4, 1.5), dropped: returns once it has
    // gone off (with the frame it went off in run).
    void DropBomb() {
        plane->bombRadiusSource = [] { return 1; };
        Block* bomb = generator->CreateBombOnBlockPosition(Place("Cube", {1.5f, 4.0f, 1.5f}));
        controller->ChangeCurrentBlock(bomb);
        engine::Ref<Block> ref(bomb);
        session->SetPause(false);
        app.RunFrame();
        controller->TurboDown();
        for (int i = 0; i < 60 && ref; ++i)
            app.RunFrame();
        ASSERT_FALSE(ref);
    }

    static int CountNodes(engine::Scene& scene, const std::function<bool(engine::Node&)>& match) {
        int n = 0;
        std::function<void(engine::Node&)> visit = [&](engine::Node& node) {
            n += match(node) ? 1 : 0;
            for (engine::Node* c : node.children())
                visit(*c);
        };
        for (engine::Node* root : scene.rootNodes())
            visit(*root);
        return n;
    }
    int BlastParts() {
        return CountNodes(*app.scene(), [](engine::Node& n) {
            return n.GetComponent<ExplosionFlash>() || n.name() == "Debris" ||
                   n.name() == "Smoke" || n.name() == "Fireball";
        });
    }

    engine::FramePresenter drawing;
    engine::Light* light = nullptr;
    engine::RenderSettings* settings = nullptr;
};

TEST_F(BombBlastTest, TheBombIsOneCubeOfTheFieldDressedAsABombWithALitFuse) {
    OpenDrawn();
    engine::Node* n = engine::Instantiate(*engine::Resources::Load("Bombs/Classic"));
    Block* bomb = n->GetComponent<Block>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->Type, BlockType::Bomb);
    ASSERT_EQ(bomb->waypoints.size(), 1u);  // the rules see one cube, as before
    engine::Node* cube = bomb->waypoints[0].get();
    EXPECT_EQ(cube->GetComponent<engine::MeshRenderer>()->mesh(), BombLook::kBodyMesh);
    ASSERT_NE(cube->Find("Fuse"), nullptr);
    ASSERT_NE(cube->Find("Spark"), nullptr);
    EXPECT_NE(cube->Find("Spark")->GetComponentInChildren<engine::SpriteRenderer>(), nullptr);
    for (const char* mesh : {BombLook::kBodyMesh, BombLook::kFuseMesh, BombLook::kBallMesh}) {
        const engine::MeshData* data = engine::MeshLibrary::Get(engine::MeshLibrary::Find(mesh));
        ASSERT_NE(data, nullptr) << mesh;
        EXPECT_GT(data->triangleCount(), 20) << mesh;
    }
}

TEST_F(BombBlastTest, TheBlastFlashesThrowsDebrisAndLeavesNothingBehind) {
    OpenDrawn();
    Fill(1, 0, 1);
    const glm::vec4 ambient = settings->ambient;
    DropBomb();
    app.RunFrame();  // the blast starts
    ASSERT_EQ(app.scene()->FindObjectsOfType<ExplosionFlash>().size(), 1u);
    const int debris =
        CountNodes(*app.scene(), [](engine::Node& n) { return n.name() == "Debris"; });
    EXPECT_GE(debris, 10);
    EXPECT_LE(debris, 36);  // a few dozen at most
    EXPECT_GT(light->intensity, 0.9f);
    EXPECT_GT(settings->ambient.r, ambient.r);

    const float seconds = app.scene()->FindObjectOfType<ExplosionFlash>()->duration;
    Frames(static_cast<int>(seconds * 60.0f) + 2);
    EXPECT_EQ(BlastParts(), 0);
    EXPECT_EQ(app.scene()->FindObjectOfType<BlastLight>(), nullptr);
    EXPECT_EQ(light->intensity, 0.9f);  // exactly as it was
    EXPECT_EQ(settings->ambient, ambient);
}

TEST_F(BombBlastTest, AFlashDuringAFlashStillPutsTheLightBackAsItWas) {
    OpenDrawn();
    const glm::vec4 ambient = settings->ambient;
    BlastLight::Flash(1.0f, 0.5f);
    Frames(10);
    BlastLight::Flash(0.5f, 0.5f);  // not taken for the light at rest
    EXPECT_GT(light->intensity, 0.9f);
    Frames(40);
    EXPECT_EQ(app.scene()->FindObjectOfType<BlastLight>(), nullptr);
    EXPECT_EQ(light->intensity, 0.9f);
    EXPECT_EQ(settings->ambient, ambient);
}

TEST_F(BombBlastTest, TheBlastShakesTheCameraOnlyWithTheSwitchOnAndLeavesItAtRest) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "shake on" : "shake off");
        OpenDrawn();
        CameraShake::isActive = on;
        engine::Node* camera = app.scene()->FindObjectOfType<engine::Camera>()->node();
        const glm::vec3 rest = camera->localPosition();
        DropBomb();
        float moved = 0.0f;
        for (int i = 0; i < 60; ++i) {
            app.RunFrame();
            moved = std::max(moved, glm::length(camera->localPosition() - rest));
        }
        if (on) {
            EXPECT_GT(moved, 0.01f);
        } else {
            EXPECT_EQ(moved, 0.0f);
        }
        EXPECT_EQ(camera->localPosition(), rest);
    }
}

TEST_F(BombBlastTest, DrawnOrNotTheBlastTakesTheSameNumbersFromTheGame) {
    std::mt19937 after[2];
    for (const bool drawn : {false, true}) {
        engine::Random::SetSeed(7);
        if (drawn)
            OpenDrawn();
        else
            Open();
        Fill(1, 0, 1);
        DropBomb();
        app.RunFrame();
        // Undrawn, the blast builds nothing and is gone from its first frame.
        if (!drawn) {
            EXPECT_EQ(BlastParts(), 0);
        }
        Frames(120);
        after[drawn ? 1 : 0] = engine::Random::generator();
    }
    EXPECT_TRUE(after[0] == after[1]);
}

}  // namespace
}  // namespace game::test
