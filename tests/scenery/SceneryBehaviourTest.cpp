// Ambient behaviours: clouds, water ripple, lamp, radar, clockwork and effect clean-up.

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenery/Blinking.h"
#include "scenery/CloudGenerator.h"
#include "scenery/CloudMover.h"
#include "scenery/DeleteWhenAnimationStop.h"
#include "scenery/DeleteWhenPartStop.h"
#include "scenery/MoveWater.h"
#include "scenery/RadarTransforms.h"
#include "scenery/RotateClockwork.h"
#include "scenery/SceneryTestScene.h"

namespace game {
namespace {

// A quaternion and its negative describe the same rotation, hence the absolute value of the dot
// product. The dot is the cosine of half the angle between the two, so the threshold accepts a
// difference of about half a degree.
bool SameRotation(const glm::quat& a, const glm::quat& b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f;
}

// ---------------------------------------------------------------- clouds

engine::Prefab CloudTemplate(const std::string& name, glm::vec2 speedRange) {
    // Makes a template whose nodes carry a mover with the given speed range. The range is captured
    // by value because the builder runs later, after this function has returned.
    return {name, [speedRange](engine::Node& root) {
                root.AddComponent<CloudMover>()->SpeedRange = speedRange;
            }};
}

TEST(CloudTest, GeneratorScattersAndSpawnsInsideItsBoxes) {
    CloudGenerator* gen = nullptr;
    // Fractional centres: the box ends are truncated toward zero (-115.5 -> -115, -23.2 -> -23).
    SceneryTestScene t(
        [&](engine::Scene& s) {
            engine::Node* n = s.CreateNode("Clouds");
            n->SetLocalPosition({-110.5f, 30.5f, -20.7f});
            gen = n->AddComponent<CloudGenerator>();
            // Zero speed keeps every cloud where it was made, so the positions checked below are
            // the spawn positions and none drifts off to be removed.
            gen->Clouds = {CloudTemplate("A", {0.0f, 0.0f}), CloudTemplate("B", {0.0f, 0.0f})};
            gen->GenPos = {10.0f, 3.0f, 5.0f};
            gen->MinMaxSize = {1.5f, 3.0f};
        },
        0.25f);
    t.Run(1);
    EXPECT_EQ(t.Find("Clouds")->childCount(), 26);  // one from the spawn loop, 25 scattered

    t.Run(4 * 200);  // 200 s: the loop adds one cloud every 10 to 19 s
    // Takes off the 25 scattered clouds, leaving those of the spawn loop, including the one it
    // made at the start.
    const int spawned = t.Find("Clouds")->childCount() - 25;
    // With the longest waits 200 / 19 gives 10 more clouds, with the shortest 200 / 10 gives 20,
    // so the total lies between 11 and 21.
    EXPECT_GE(spawned, 1 + 200 / 19);
    EXPECT_LE(spawned, 1 + 200 / 10);

    int scattered = 0, boxed = 0;
    std::set<std::string> templates;
    for (engine::Node* c : t.Find("Clouds")->children()) {
        const glm::vec3 p = c->position();
        for (float v : {p.x, p.y, p.z})
            EXPECT_EQ(v, std::trunc(v)) << "whole-number positions";
        // The two groups don't overlap in x: scattered clouds start at -100, while the generator's
        // box ends at -105. That makes x enough to tell them apart; height and depth follow the
        // same box for both.
        if (p.x >= -100.0f) {
            ++scattered;
            EXPECT_LT(p.x, 90.0f);
        } else {
            ++boxed;
            EXPECT_GE(p.x, -115.0f);
            EXPECT_LT(p.x, -105.0f);
        }
        // The height box is 30.5 ± 1.5, so 29 to 32, and the depth box is -20.7 ± 2.5, cut to -23
        // and -18. The upper ends are exclusive.
        EXPECT_GE(p.y, 29.0f);
        EXPECT_LT(p.y, 32.0f);
        EXPECT_GE(p.z, -23.0f);
        EXPECT_LT(p.z, -18.0f);
        // A turn of 30 to 360 degrees in steps of 30 about x only.
        const glm::quat q = c->localRotation();
        // Tries all twelve allowed turns, since the angle can't be read straight from the
        // quaternion. The twelfth is a full turn and matches an unrotated cloud.
        bool found = false;
        for (int k = 1; k <= 12; ++k)
            found |= SameRotation(q, glm::angleAxis(glm::radians(30.0f * k), glm::vec3(1, 0, 0)));
        EXPECT_TRUE(found);
        const glm::vec3 s = c->localScale();
        EXPECT_EQ(s.x, s.y);
        EXPECT_EQ(s.x, s.z);
        EXPECT_GE(s.x, 1.5f);
        EXPECT_LE(s.x, 3.0f);
        // A cloud node bears its template's name, so the set gathered here shows that both
        // templates were drawn.
        templates.insert(c->name());
    }
    EXPECT_EQ(scattered, 25);
    EXPECT_EQ(boxed, spawned);
    EXPECT_EQ(templates, (std::set<std::string>{"A", "B"}));
}

TEST(CloudTest, GeneratorWithoutTemplatesWarnsAndMakesNothing) {
    engine::LogCapture cap;
    SceneryTestScene t(
        [](engine::Scene& s) { s.CreateNode("Clouds")->AddComponent<CloudGenerator>(); });
    t.Run(3);
    EXPECT_EQ(t.Find("Clouds")->childCount(), 0);
    // One warning over three frames: the generator doesn't repeat it while it stands idle.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no cloud templates"), 1);
}

TEST(CloudTest, MoverStepsPerFrameAndIsRemovedAtX130) {
    // Default speed range: each cloud moves a fixed 0.02 to 0.06 units per frame, whatever the
    // frame time.
    for (float dt : {1.0f / 60.0f, 0.25f}) {
        SCOPED_TRACE(dt);
        std::vector<CloudMover*> movers;
        SceneryTestScene t(
            [&](engine::Scene& s) {
                for (int i = 0; i < 20; ++i)
                    movers.push_back(s.CreateNode("Cloud")->AddComponent<CloudMover>());
            },
            dt, 11 + static_cast<uint32_t>(dt * 100));
        t.Run(10);
        for (CloudMover* m : movers) {
            EXPECT_GE(m->Speed, 0.02f);
            EXPECT_LE(m->Speed, 0.06f);
            // The clouds start at x = 0, so ten frames give ten times the speed. The same sum must
            // hold for both frame times, which shows that no delta time enters the step.
            EXPECT_NEAR(m->node()->position().x, 10.0f * m->Speed, 1e-5f);
        }
    }
    // Exactly representable steps: 129.875 -> 129.9375 -> 130, removed on reaching 130.
    engine::Ref<engine::Node> cloud;
    // The reference reads as empty once its node is gone, so it can be tested after the removal,
    // where a raw pointer would dangle.
    SceneryTestScene t([&](engine::Scene& s) {
        engine::Node* n = s.CreateNode("Cloud");
        n->SetLocalPosition({129.875f, 5.0f, 0.0f});
        // Equal ends leave the random pick no choice: the step is exactly 1/16, which makes the
        // exact comparison below possible.
        n->AddComponent<CloudMover>()->SpeedRange = {0.0625f, 0.0625f};
        cloud = n;
    });
    t.Run(1);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->position().x, 129.9375f);
    t.Run(1);
    EXPECT_FALSE(cloud);
}

// ---------------------------------------------------------------- water

// A flat grid of n vertices (side × side when square), triangles facing up.
void RegisterGrid(const std::string& name, int n) {
    // The side is the square root of n rounded down; x counts columns and z counts rows. With n =
    // 12 the side is 3, which gives four rows of vertices but triangles between the first three
    // only, so the last three vertices belong to no triangle. The library keeps the mesh under its
    // name, so each test registers a name of its own and starts from a flat shape.
    engine::MeshData mesh;
    const int side = static_cast<int>(std::sqrt(static_cast<double>(n)));
    for (int k = 0; k < n; ++k)
        mesh.vertices.push_back(
            {glm::vec3(static_cast<float>(k % side), 0.0f, static_cast<float>(k / side)),
             glm::vec3(0, 1, 0), glm::vec4(1.0f)});
    for (int i = 0; i + 1 < side; ++i)
        for (int j = 0; j + 1 < side; ++j) {
            // Index i * side + j matches the order in which the vertices were added. Going from a
            // to a + r runs along +z and from a to a + 1 along +x; their cross product is +y, so
            // the faces look up.
            const auto a = static_cast<uint32_t>(i * side + j);
            const auto r = static_cast<uint32_t>(side);
            mesh.indices.insert(mesh.indices.end(), {a, a + r, a + 1, a + 1, a + r, a + r + 1});
        }
    engine::MeshLibrary::Register(name, std::move(mesh));
}

// Puts the ripple on the same node as a renderer, since the mesh to move is the one that renderer
// names. The scene owns the returned component.
MoveWater* AddWater(engine::Scene& s, const std::string& mesh) {
    engine::Node* n = s.CreateNode("Water");
    n->AddComponent<engine::MeshRenderer>(mesh, nullptr);
    return n->AddComponent<MoveWater>();
}

TEST(WaterTest, GridOfHundredVerticesHasTenRowsWithPhaseOffsets) {
    RegisterGrid("Test/Water100", 100);
    MoveWater* water = nullptr;
    SceneryTestScene t([&](engine::Scene& s) { water = AddWater(s, "Test/Water100"); });
    const engine::MeshId id = engine::MeshLibrary::Find("Test/Water100");
    // Read before the first frame, so that the shape handed over during that frame shows up as a
    // higher version.
    const uint32_t before = engine::MeshLibrary::Version(id);
    t.Run(1);
    EXPECT_EQ(water->row, 10);
    // Each row is 30 further on than the one before it. The values go into the sine as radians,
    // without conversion from degrees.
    EXPECT_EQ(water->dobavka, (std::vector<int>{0, 30, 60, 90, 120, 150, 180, 210, 240, 270}));
    EXPECT_EQ(water->mesh, id);
    ASSERT_EQ(water->vertices.size(), 100u);
    // Jitter of at most 0.1 plus one ripple step of at most 0.02, handed to the mesh.
    EXPECT_GT(engine::MeshLibrary::Version(id), before);
    const engine::MeshData* mesh = engine::MeshLibrary::Get(id);
    for (size_t k = 0; k < 100; ++k) {
        EXPECT_LE(std::fabs(water->vertices[k].y), 0.12f + 1e-6f);
        EXPECT_EQ(mesh->vertices[k].position, water->vertices[k]);
    }

    // One step at scene time s raises row i by 0.02 sin(s + 30 i), every column alike.
    const std::vector<glm::vec3> start = water->vertices;
    const float s = 1.25f;
    // Calls the step directly with a chosen time, so no frame adds a ripple of its own. At s =
    // 1.25 row 0 rises by 0.02 sin(1.25), about 0.019, and row 1 moves by 0.02 sin(31.25), about
    // -0.003. The comparison uses the component's own heights, because the mesh may still hold the
    // previous shape.
    water->Wave(s);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const size_t k = static_cast<size_t>(i * 10 + j);
            EXPECT_NEAR(water->vertices[k].y - start[k].y, 0.02f * std::sin(s + 30.0f * i), 1e-6f);
            EXPECT_EQ(water->vertices[k].x, start[k].x);
        }
}

TEST(WaterTest, NormalsFollowTheSlope) {
    // Two rows (phases 0 and 30): at s = 1 row 0 rises (sin 1 > 0) and row 1 falls
    // (sin 31 < 0), so the surface tilts down toward row 1 (+z) and its normals lean that way.
    RegisterGrid("Test/Water4", 4);
    MoveWater* water = nullptr;
    SceneryTestScene t([&](engine::Scene& s) { water = AddWater(s, "Test/Water4"); });
    t.Run(1);
    // Clears the random jitter and the first frame's ripple, so that the slope comes from the one
    // step below.
    for (glm::vec3& v : water->vertices)
        v.y = 0.0f;
    // Marks the last shape as used; without this the step would move the heights but leave the old
    // normals in the mesh.
    engine::MeshLibrary::Take(water->mesh);  // a renderer drew the last shape
    water->Wave(1.0f);
    const engine::MeshData* mesh = engine::MeshLibrary::Get(water->mesh);
    // Row 0 goes to about 0.017 and row 1 to about -0.008, a fall of 0.025 over one unit of z. The
    // normals therefore stay nearly upright with a small positive z, and have no x part because a
    // row moves as a whole.
    for (const engine::MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-5f);
        EXPECT_GT(v.normal.y, 0.9f);
        EXPECT_GT(v.normal.z, 0.0f);
        EXPECT_NEAR(v.normal.x, 0.0f, 1e-5f);
    }
}

// A renderer that draws the surface only now and then is handed a new shape once it took the
// last one; the heights move on every step all the same.
TEST(WaterTest, ANewShapeWaitsUntilTheLastOneWasDrawn) {
    RegisterGrid("Test/Water9", 9);
    MoveWater* water = nullptr;
    SceneryTestScene t([&](engine::Scene& s) { water = AddWater(s, "Test/Water9"); });
    // The first frame hands over a shape that nothing takes, which is the waiting state the next
    // step has to meet.
    t.Run(1);
    const uint32_t shaped = engine::MeshLibrary::Version(water->mesh);
    const float height = water->vertices[0].y;
    water->Wave(1.0f);
    EXPECT_EQ(engine::MeshLibrary::Version(water->mesh), shaped);
    EXPECT_NE(water->vertices[0].y, height);
    engine::MeshLibrary::Take(water->mesh);
    water->Wave(2.0f);
    EXPECT_GT(engine::MeshLibrary::Version(water->mesh), shaped);
    // The shape handed over now also contains the step that was held back, so mesh and component
    // agree again.
    EXPECT_EQ(engine::MeshLibrary::Get(water->mesh)->vertices[0].position, water->vertices[0]);
}

// Still water asked for while the surface ripples (a switch to the lowest preset in play): it
// lies flat as it was made, not frozen mid-ripple, and ripples again when live shapes are back.
TEST(WaterTest, StillWaterInTheMiddleOfARippleLiesFlat) {
    RegisterGrid("Test/Water16", 16);
    MoveWater* water = nullptr;
    SceneryTestScene t([&](engine::Scene& s) { water = AddWater(s, "Test/Water16"); });
    // The switch is shared by the whole mesh library, so its value is kept here and put back at
    // the end for the tests that follow.
    const bool live = engine::MeshLibrary::liveUpdates();
    engine::MeshLibrary::SetLiveUpdates(true);
    t.Run(1);
    // Reads the mesh in the library, not the component's heights. The comparison is exact, so a
    // ripple that has merely faded would not count as flat.
    const auto flat = [&] {
        for (const engine::MeshVertex& v : engine::MeshLibrary::Get(water->mesh)->vertices)
            if (v.position.y != 0.0f || v.normal != glm::vec3(0, 1, 0))
                return false;
        return true;
    };
    ASSERT_FALSE(flat());
    engine::MeshLibrary::SetLiveUpdates(false);
    // The step after the switch is what flattens the mesh. No Take comes before it, so flattening
    // doesn't wait for the last shape to be drawn.
    water->Wave(1.0f);
    EXPECT_TRUE(flat());
    const uint32_t still = engine::MeshLibrary::Version(water->mesh);
    water->Wave(2.0f);  // flattened once, not every step
    EXPECT_EQ(engine::MeshLibrary::Version(water->mesh), still);
    engine::MeshLibrary::SetLiveUpdates(true);
    water->Wave(3.0f);
    EXPECT_FALSE(flat());
    engine::MeshLibrary::SetLiveUpdates(live);
}

TEST(WaterTest, OddVertexCountsAndMissingMeshesAreSafe) {
    RegisterGrid("Test/Water12", 12);  // row = 3: the last three vertices are left alone
    MoveWater* odd = nullptr;
    MoveWater* none = nullptr;
    // Starts capturing before the scene exists, so warnings logged while the components start are
    // counted as well.
    engine::LogCapture cap;
    SceneryTestScene t([&](engine::Scene& s) {
        odd = AddWater(s, "Test/Water12");
        none = AddWater(s, "Test/NoSuchMesh");
        s.CreateNode("Bare")->AddComponent<MoveWater>();
    });
    t.Run(30);
    EXPECT_EQ(odd->row, 3);
    EXPECT_EQ(odd->vertices.size(), 12u);
    EXPECT_EQ(none->mesh, -1);
    // One from the unknown mesh name and one from the node without a renderer; thirty frames don't
    // repeat them.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no mesh to ripple"), 2);
}

// ---------------------------------------------------------------- lamp, radar, clockwork

TEST(LampTest, PulsesTheLightOrTheGlowEachFixedStep) {
    Blinking* withLight = nullptr;
    Blinking* glowing = nullptr;
    engine::Light* light = nullptr;
    engine::MeshRenderer* bulb = nullptr;
    SceneryTestScene t([&](engine::Scene& s) {
        engine::Node* a = s.CreateNode("Lamp");
        light = a->AddComponent<engine::Light>();
        withLight = a->AddComponent<Blinking>();
        engine::Node* b = s.CreateNode("Bulb");
        bulb = b->AddComponent<engine::MeshRenderer>();
        bulb->material().SetColor(Blinking::kEmission, {1.0f, 0.5f, 0.0f, 1.0f});
        glowing = b->AddComponent<Blinking>();
    });
    t.Run(60);  // one second: 50 fixed steps of 0.02 s
    // The component's intensity field is the running phase, not the brightness. Dividing it by the
    // phase step gives the number of fixed steps taken, which may be one off 50 where frame time
    // and fixed time don't line up.
    const int steps = static_cast<int>(std::lround(withLight->intensity / Blinking::kPhaseStep));
    EXPECT_NEAR(steps, 50, 1);
    EXPECT_NEAR(withLight->intensity, steps * 0.05f, 1e-4f);
    // Brightness is the absolute cosine of the phase, so it stays between 0 and 1. After 50 steps
    // the phase is 2.5 and the light is at about 0.8.
    EXPECT_FLOAT_EQ(light->intensity, std::fabs(std::cos(withLight->intensity)));
    EXPECT_EQ(withLight->lamp.get(), light);

    // This node has no light, so the pulse goes to the material's emission colour instead.
    EXPECT_FALSE(glowing->lamp);
    const float level = std::fabs(std::cos(glowing->intensity));
    const glm::vec4 e = bulb->material().GetColor(Blinking::kEmission);
    // The level scales the colour set at the start, not the colour of the previous step. Otherwise
    // the factors would multiply up and the green channel would not be half the level.
    EXPECT_NEAR(e.r, level, 1e-6f);
    EXPECT_NEAR(e.g, 0.5f * level, 1e-6f);
    EXPECT_NEAR(e.b, 0.0f, 1e-6f);
}

TEST(RadarTest, TurnsTheChildAFixedStepPerFrameAboutItsForwardAxis) {
    for (float dt : {1.0f / 60.0f, 0.1f}) {
        SCOPED_TRACE(dt);
        RadarTransforms* radar = nullptr;
        // Tips the dish's forward axis from +z to straight up, so a spin about the wrong axis
        // would show in the result.
        const glm::quat tilt = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
        SceneryTestScene t(
            [&](engine::Scene& s) {
                engine::Node* base = s.CreateNode("Radar");
                radar = base->AddComponent<RadarTransforms>();
                engine::Node* dish = base->AddChild("Dish");
                dish->SetLocalRotation(tilt);
                radar->child = dish;
                radar->childRot = 0.5f;
            },
            dt);
        t.Run(10);
        // The test sets only the child; the component fills in its own node as the parent.
        EXPECT_EQ(radar->parent.get(), t.Find("Radar"));
        // Ten frames of 0.5 degrees make 5 degrees for both frame times. The spin stands to the
        // right of the tilt, so it turns about the dish's own forward axis and leaves the tilt as
        // it was.
        EXPECT_TRUE(SameRotation(t.Find("Dish")->localRotation(),
                                 tilt * glm::angleAxis(glm::radians(5.0f), glm::vec3(0, 0, 1))));
    }
}

TEST(ClockworkTest, TicksOnTheFirstFrameAfterEachInterval) {
    struct Case {
        float dt;
        int frames;
        int ticks;
    };
    // 0.125 s frames: 0.375 > 0.3 at frames 3, 6, 9. 0.25 s frames: 0.5 > 0.3 every 2nd frame.
    // 1/60 s frames: in float the sum first exceeds 0.3 on the 18th frame (0.30000004).
    for (const Case& c :
         {Case{0.125f, 8, 2}, Case{0.125f, 9, 3}, Case{0.25f, 9, 4}, Case{1.0f / 60.0f, 17, 0},
          Case{1.0f / 60.0f, 18, 1}, Case{1.0f / 60.0f, 90, 5}}) {
        // The sum restarts from zero after a tick. With 0.25 s frames, carrying over the remaining
        // 0.2 would tick again on frame 3 and give more than the 4 ticks expected in 9 frames.
        SCOPED_TRACE(testing::Message() << c.dt << " x " << c.frames);
        RotateClockwork* cw = nullptr;
        SceneryTestScene t(
            [&](engine::Scene& s) {
                cw = s.CreateNode("Clock")->AddComponent<RotateClockwork>();
                cw->clockwork = s.CreateNode("Wheel");
            },
            c.dt);
        t.Run(c.frames);
        // A tick turns the wheel 5 degrees about -z, so the expected angle is the number of ticks
        // times 5: five ticks in 90 frames make 25 degrees.
        EXPECT_TRUE(
            SameRotation(t.Find("Wheel")->localRotation(),
                         glm::angleAxis(glm::radians(5.0f * c.ticks), glm::vec3(0, 0, -1))));
    }
}

// ---------------------------------------------------------------- clean-up

TEST(CleanupTest, FinishedEffectRemovesItselfOrItsParent) {
    for (bool deleteParent : {false, true}) {
        SCOPED_TRACE(deleteParent);
        engine::Ref<engine::Node> holder, effect;
        SceneryTestScene t([&](engine::Scene& s) {
            holder = s.CreateNode("Holder");
            effect = holder->AddChild("Effect");
            auto* ps = effect->AddComponent<engine::ParticleSystem>();
            // With no steady rate the burst is the sole source of particles. Emission ends at 0.1
            // s and a particle lives 0.5 s, so the effect is over by 0.6 s at the latest.
            ps->duration = 0.1f;
            ps->rate = 0.0f;
            ps->burst = 3;
            ps->lifetime = 0.5f;
            effect->AddComponent<DeleteWhenPartStop>()->DeleteParent = deleteParent;
        });
        t.Run(20);  // a third of a second: particles still alive
        EXPECT_TRUE(holder);
        EXPECT_TRUE(effect);
        // Forty frames in all make 0.67 s, past the end of the last particle.
        t.Run(20);
        EXPECT_FALSE(effect);
        // Removing the holder takes the effect with it, so the effect is gone in both cases and
        // only the holder tells them apart.
        EXPECT_EQ(static_cast<bool>(holder), !deleteParent);
    }
}

TEST(CleanupTest, TopLevelEffectWithoutParentAndMissingSystemAreSafe) {
    engine::Ref<engine::Node> top, bare, animated;
    engine::LogCapture cap;
    SceneryTestScene t([&](engine::Scene& s) {
        top = s.CreateNode("Top");
        auto* ps = top->AddComponent<engine::ParticleSystem>();
        ps->playOnStart = false;  // never plays: stopped from the start
        // Asks for the parent's removal on a node that has none; the node itself is removed
        // instead.
        top->AddComponent<DeleteWhenPartStop>()->DeleteParent = true;
        bare = s.CreateNode("Bare");
        bare->AddComponent<DeleteWhenPartStop>();
        animated = s.CreateNode("Animated");
        // There is no animator here to send the end event, so this node stays until the handler is
        // called by hand below.
        animated->AddComponent<DeleteWhenAnimationStop>();
    });
    t.Run(2);
    EXPECT_FALSE(top);
    // Without a particle system there is no end to wait for, so the node is kept and a single
    // warning is logged.
    EXPECT_TRUE(bare);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no particle system"), 1);
    ASSERT_TRUE(animated);
    animated->GetComponent<DeleteWhenAnimationStop>()->DestroyMe();
    // The reference is empty straight after the call, without another frame, so the node must not
    // be used once DestroyMe returns.
    EXPECT_FALSE(animated);
}

TEST(CleanupTest, AnimationEndEventRemovesTheNode) {
    auto clip = std::make_shared<engine::AnimationClip>("Burst", 0.5f);
    // The event sits at the very end of the 0.5 s clip, so this also checks that an event on the
    // last moment still fires.
    clip->Event(0.5f, DeleteWhenAnimationStop::kEvent);
    auto controller = std::make_shared<engine::AnimatorController>("Effect");
    controller->AddState("Burst", clip);
    controller->SetDefaultState("Burst");
    engine::Ref<engine::Node> effect;
    SceneryTestScene t([&](engine::Scene& s) {
        effect = s.CreateNode("Effect");
        // The animator plays the default state and passes the clip's event to the component beside
        // it; the test doesn't call the handler itself.
        effect->AddComponent<engine::Animator>(controller);
        effect->AddComponent<DeleteWhenAnimationStop>();
    });
    t.Run(25);  // 0.42 s
    EXPECT_TRUE(effect);
    // Brings the total to 35 frames, about 0.58 s, just past the event at 0.5 s.
    t.Run(10);
    EXPECT_FALSE(effect);
}

}  // namespace
}  // namespace game
