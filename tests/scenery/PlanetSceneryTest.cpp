// Planet scenery: the well stays clear and in sight, each planet has its moving parts, the sky
// is set once, and building the scenery leaves the game's random sequence alone. The planets
// are built with the scenery kind their level files name.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AuthoredData.h"
#include "core/CoreScene.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/Blinking.h"
#include "scenery/CloudGenerator.h"
#include "scenery/CloudMover.h"
#include "scenery/MoveWater.h"
#include "scenery/PlanetScenery.h"
#include "scenery/RadarTransforms.h"
#include "scenery/RotateClockwork.h"
#include "scenery/SceneryTestScene.h"

namespace game {
namespace {

// Builds planet scenery and measures the result as plain geometry. Planet fetches the catalogue
// entry, Build makes the scene, runs it and collects the cube renderers and the number of
// warnings, and BoundsOf and SegmentHits turn those cubes into boxes to test against the well and
// the camera's sight lines. Other tests look at the moving parts, the light and sky, and whether a
// layout repeats. Node pointers belong to the scene, so they may be used only while the scene
// object lives.
struct Bounds {
    // Starts inside out, so the first point given to min and max sets both corners. hi needs
    // lowest() because min() of a float is the smallest positive normal value.
    glm::vec3 lo{std::numeric_limits<float>::max()};
    glm::vec3 hi{std::numeric_limits<float>::lowest()};
};

// World bounds of a renderer's unit cube (loose for turned boxes).
Bounds BoundsOf(const engine::MeshRenderer& r) {
    Bounds b;
    const glm::mat4 m = r.node()->worldMatrix();
    // The three bits of k choose the sign on each axis: k = 5 is the corner (0.5, -0.5, 0.5). A
    // unit cube turned by 45 degrees about y gets bounds 1.41 wide, so a check on these bounds can
    // be too strict but does not overlook a cube.
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f,
                               (k & 4) ? 0.5f : -0.5f);
        const glm::vec3 p(m * glm::vec4(corner, 1.0f));
        b.lo = glm::min(b.lo, p);
        b.hi = glm::max(b.hi, p);
    }
    return b;
}

// Whether the segment from a to b passes through the box.
bool SegmentHits(const glm::vec3& a, const glm::vec3& b, const Bounds& box) {
    // t0 to t1 is the part of the segment inside all the slabs checked so far, at first the whole
    // segment. Each axis narrows it, and once it is empty the box is missed. From x = -4 to 6
    // against a box from 0 to 1, the x axis leaves 0.4 to 0.5.
    float t0 = 0.0f, t1 = 1.0f;
    const glm::vec3 d = b - a;
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces, where dividing by d would fail: the segment lies between
        // them along its whole length or misses the box.
        if (std::fabs(d[axis]) < 1e-9f) {
            if (a[axis] < box.lo[axis] || a[axis] > box.hi[axis])
                return false;
            continue;
        }
        float near = (box.lo[axis] - a[axis]) / d[axis];
        float far = (box.hi[axis] - a[axis]) / d[axis];
        // Going in the negative direction, the segment meets hi before lo.
        if (near > far)
            std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1)
            return false;
    }
    return true;
}

struct Built {
    // Owns the scene that boxes points into. On the heap it keeps its address when a Built is
    // returned or moved, so the pointers stay good as long as the Built does.
    std::unique_ptr<SceneryTestScene> scene;
    std::vector<engine::MeshRenderer*> boxes;
    int warnings = 0;
};

// The planet's entry in the shipped catalogue.
const LevelInShop& Planet(const std::string& planet) {
    EXPECT_TRUE(AuthoredData::EnsureLoaded());
    const LevelInShop* p = AuthoredData::Planets()[planet];
    EXPECT_NE(p, nullptr) << planet;
    // The function returns a reference and EXPECT does not stop it, so an unknown planet needs an
    // object that outlives the call. The test has already failed by then.
    static const LevelInShop none;
    return p ? *p : none;
}

Built Build(const std::string& planet, glm::ivec3 field, int frames = 1) {
    Built out;
    const LevelInShop& p = Planet(planet);
    // Has to start before the scene is made, or warnings given while building would be lost.
    engine::LogCapture cap;
    // As the level scene does: the planet's sky and light, then its world.
    out.scene = std::make_unique<SceneryTestScene>([&](engine::Scene& s) {
        ApplyMood(s, p.mood);
        BuildScenery(s, p.scenery, planet, field);
    });
    out.scene->Run(frames);  // clouds and water start
    for (engine::MeshRenderer* r : out.scene->scene().FindObjectsOfType<engine::MeshRenderer>())
        if (r->mesh() == "Cube")
            out.boxes.push_back(r);
    out.warnings = cap.Count(engine::LogLevel::Warning, "");
    return out;
}

const char* const kPlanets[] = {"Earth2", "Tower", "TrappistH"};
const glm::ivec3 kFields[] = {{6, 15, 6}, {4, 20, 4}, {3, 10, 9}};

// Where the level's picture is drawn from in a camera quarter, with the rig at `rigHeight` (it
// starts at 10 and rises with a tall stack).
glm::vec3 LevelEye(const glm::ivec3& field, float rigHeight, int quarter) {
    const glm::vec3 rig(field.x * 0.5f, rigHeight, field.z * 0.5f);
    const glm::quat turn = glm::angleAxis(glm::radians(90.0f * quarter), glm::vec3(0, 1, 0));
    return rig + turn * EyeInRig(field, 10.0f);
}

// The well's bottom and middle corners and centres, which must be in plain sight.
std::vector<glm::vec3> WellPoints(const glm::ivec3& field) {
    const float X = static_cast<float>(field.x), Y = static_cast<float>(field.y),
                Z = static_cast<float>(field.z);
    std::vector<glm::vec3> out;
    for (float y : {0.0f, Y * 0.5f})
        for (const glm::vec3& p :
             {glm::vec3(0.5f, y, 0.5f), glm::vec3(X - 0.5f, y, 0.5f), glm::vec3(0.5f, y, Z - 0.5f),
              glm::vec3(X - 0.5f, y, Z - 0.5f), glm::vec3(X * 0.5f, y, Z * 0.5f)})
            out.push_back(p);
    return out;
}

TEST(PlanetSceneryTest, TheWellStaysClearAndInSightFromEveryCameraQuarter) {
    for (const char* planet : kPlanets)
        for (const glm::ivec3& field : kFields) {
            SCOPED_TRACE(testing::Message()
                         << planet << " " << field.x << "x" << field.y << "x" << field.z);
            const Built b = Build(planet, field);
            EXPECT_EQ(b.warnings, 0);
            const float X = static_cast<float>(field.x), Y = static_cast<float>(field.y),
                        Z = static_cast<float>(field.z);
            // Nothing stands in the well's column above the floor tiles.
            for (engine::MeshRenderer* r : b.boxes) {
                const Bounds box = BoundsOf(*r);
                const bool inColumn = box.hi.x > 0.0f && box.lo.x < X && box.hi.z > 0.0f &&
                                      box.lo.z < Z && box.hi.y > -0.55f;
                EXPECT_FALSE(inColumn) << r->node()->name() << " at " << box.lo.x << "," << box.lo.y
                                       << "," << box.lo.z;
            }
            // Sight lines from the level's eye (the rig at its start height and risen with a
            // tall stack) to the well's corners and centre.
            std::vector<Bounds> bounds;
            for (engine::MeshRenderer* r : b.boxes)
                bounds.push_back(BoundsOf(*r));
            int blocked = 0;
            for (float height : {10.0f, 10.0f + Y * 0.5f})
                for (int quarter = 0; quarter < 4; ++quarter) {
                    const glm::vec3 eye = LevelEye(field, height, quarter);
                    for (const glm::vec3& p : WellPoints(field))
                        for (const Bounds& box : bounds)
                            blocked += SegmentHits(eye, p, box) ? 1 : 0;
                }
            EXPECT_EQ(blocked, 0);
            // The renderer instances the cubes, but the scene graph still pays per node.
            EXPECT_GT(b.boxes.size(), 300u);
            EXPECT_LT(b.boxes.size(), 1800u);
        }
}

// Clouds drift along x for as long as the level runs, and new ones appear anywhere in their
// bands: the whole room a band's clouds may ever take stays off every sight line to the well.
TEST(PlanetSceneryTest, NoCloudEverComesBetweenTheEyeAndTheWell) {
    for (const char* planet : kPlanets)
        for (const glm::ivec3& field : kFields) {
            SCOPED_TRACE(testing::Message()
                         << planet << " " << field.x << "x" << field.y << "x" << field.z);
            const Built b = Build(planet, field);
            engine::Scene& scene = b.scene->scene();
            // How far a cloud reaches from its centre across its path, at the largest size.
            float reach = 0.0f;
            for (CloudMover* cloud : scene.FindObjectsOfType<CloudMover>()) {
                std::vector<engine::MeshRenderer*> parts;
                cloud->node()->GetComponentsInChildren(parts);
                const glm::vec3 c = cloud->node()->position();
                const float scale = cloud->node()->lossyScale().y;
                for (engine::MeshRenderer* r : parts) {
                    const Bounds box = BoundsOf(*r);
                    const float y = std::max(std::fabs(box.lo.y - c.y), std::fabs(box.hi.y - c.y));
                    const float z = std::max(std::fabs(box.lo.z - c.z), std::fabs(box.hi.z - c.z));
                    reach = std::max(reach, std::sqrt(y * y + z * z) / scale);
                }
            }
            std::vector<Bounds> rooms;
            for (CloudGenerator* band : scene.FindObjectsOfType<CloudGenerator>()) {
                const glm::vec3 p = band->node()->position();
                const float pad = reach * band->MinMaxSize.y;
                Bounds room;
                room.lo = {-1000.0f, p.y - band->GenPos.y * 0.5f - pad,
                           p.z - band->GenPos.z * 0.5f - pad};
                room.hi = {1000.0f, p.y + band->GenPos.y * 0.5f + pad,
                           p.z + band->GenPos.z * 0.5f + pad};
                rooms.push_back(room);
            }
            ASSERT_FALSE(rooms.empty());
            ASSERT_GT(reach, 0.0f);
            int blocked = 0;
            const float Y = static_cast<float>(field.y);
            for (float height : {10.0f, 10.0f + Y * 0.5f})
                for (int quarter = 0; quarter < 4; ++quarter)
                    for (const glm::vec3& p : WellPoints(field))
                        for (const Bounds& room : rooms)
                            blocked += SegmentHits(LevelEye(field, height, quarter), p, room);
            EXPECT_EQ(blocked, 0);
        }
}

TEST(PlanetSceneryTest, EachPlanetHasItsMovingParts) {
    {
        const Built b = Build("Earth2", {6, 15, 6});
        engine::Scene& s = b.scene->scene();
        // Build has already run one frame, so the clouds that each generator makes at its start
        // are there to be counted.
        auto clouds = s.FindObjectsOfType<CloudGenerator>();
        ASSERT_EQ(clouds.size(), 2u);
        for (CloudGenerator* g : clouds)
            EXPECT_EQ(g->node()->childCount(), 26);
        auto* water = s.FindObjectOfType<MoveWater>();
        ASSERT_NE(water, nullptr);
        EXPECT_EQ(water->mesh, engine::MeshLibrary::Find(SceneryMeshName("Earth2", "River")));
        EXPECT_GT(water->row, 10);
    }
    {
        const Built b = Build("Tower", {4, 20, 4});
        engine::Scene& s = b.scene->scene();
        auto clocks = s.FindObjectsOfType<RotateClockwork>();
        EXPECT_GE(clocks.size(), 4u);
        for (RotateClockwork* c : clocks)
            EXPECT_TRUE(c->clockwork);
        auto lamps = s.FindObjectsOfType<Blinking>();
        EXPECT_GE(lamps.size(), 4u);
        // Lamps glow through their material (the scene keeps its one directional light).
        for (Blinking* l : lamps)
            EXPECT_TRUE(
                l->GetComponent<engine::MeshRenderer>()->material().HasColor(Blinking::kEmission));
        EXPECT_EQ(s.FindObjectsOfType<engine::Light>().size(), 1u);
    }
    {
        const Built b = Build("TrappistH", {5, 15, 5});
        engine::Scene& s = b.scene->scene();
        auto* radar = s.FindObjectOfType<RadarTransforms>();
        ASSERT_NE(radar, nullptr);
        ASSERT_TRUE(radar->child);
        // The dish's spin axis (its forward) points straight up.
        const glm::vec3 axis = radar->child->rotation() * glm::vec3(0, 0, 1);
        EXPECT_NEAR(axis.y, 1.0f, 1e-5f);
        EXPECT_NE(s.FindObjectOfType<MoveWater>(), nullptr);
        EXPECT_EQ(s.FindObjectsOfType<CloudGenerator>().size(), 2u);
    }
}

TEST(PlanetSceneryTest, SetsTheSkyOnceReusingTheSceneLightAndSettings) {
    glm::vec4 skies[3];
    for (int i = 0; i < 3; ++i) {
        engine::Light* existing = nullptr;
        SceneryTestScene t([&](engine::Scene& s) {
            // Made before ApplyMood, which has to take over this light; a second one would fail
            // the count below, and a replacement the comparison with existing.
            existing = s.CreateNode("Sun")->AddComponent<engine::Light>();
            ApplyMood(s, Planet(kPlanets[i]).mood);
            BuildScenery(s, Planet(kPlanets[i]).scenery, kPlanets[i], {6, 15, 6});
        });
        engine::Scene& s = t.scene();
        ASSERT_EQ(s.FindObjectsOfType<engine::Light>().size(), 1u);
        ASSERT_EQ(s.FindObjectsOfType<engine::RenderSettings>().size(), 1u);
        EXPECT_EQ(s.FindObjectOfType<engine::Light>(), existing);
        // The sun shines downward.
        EXPECT_LT((existing->node()->rotation() * glm::vec3(0, 0, 1)).y, -0.2f);
        skies[i] = s.FindObjectOfType<engine::RenderSettings>()->skyTop;
    }
    EXPECT_NE(skies[0], skies[1]);
    EXPECT_NE(skies[1], skies[2]);
    EXPECT_NE(skies[0], skies[2]);
}

TEST(PlanetSceneryTest, SameLayoutEveryTimeAndTheGameRandomIsUntouched) {
    auto layout = [](const std::string& planet) {
        std::vector<glm::vec3> out;
        float next = 0.0f;
        SceneryTestScene t([&](engine::Scene& s) {
            engine::Random::SetSeed(9);
            BuildScenery(s, Planet(planet).scenery, planet, {6, 15, 6});
            // Drawn right after the build from seed 9. It must equal the first draw after a fresh
            // seed 9 further down; if building took even one number from the game's sequence, this
            // would be a later one.
            next = engine::Random::Value();  // before any component has started
        });
        for (engine::MeshRenderer* r : t.scene().FindObjectsOfType<engine::MeshRenderer>())
            out.push_back(r->node()->position());
        engine::Random::SetSeed(9);
        EXPECT_EQ(next, engine::Random::Value()) << planet;
        return out;
    };
    // Each planet is built twice and the positions must match exactly, so a layout may not depend
    // on the clock or on earlier builds.
    for (const char* planet : kPlanets)
        EXPECT_EQ(layout(planet), layout(planet)) << planet;
}

TEST(PlanetSceneryTest, UnknownKindGetsAPlainGroundAndAWarning) {
    engine::LogCapture cap;
    engine::Node* root = nullptr;
    SceneryTestScene t([&](engine::Scene& s) {
        root = BuildScenery(s, "jungle", "Nowhere", {6, 15, 6});
    });
    t.Run(2);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->childCount(), 1);
    // Exactly one over the build and two frames, so the warning is not repeated each frame.
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning,
                        "No scenery of kind 'jungle' for planet 'Nowhere'; a plain ground"),
              1);
    EXPECT_FALSE(HasSceneryKind("jungle"));
}

TEST(PlanetSceneryTest, PlanetsOfOneKindKeepTheirOwnLayoutAndWater) {
    // A fourth planet of the city kind: the same builder, its own seed and its own river mesh.
    auto positions = [](const std::string& planet) {
        std::vector<glm::vec3> out;
        // Kind and field are the same for both planets, so a difference in positions has to come
        // from the name.
        SceneryTestScene t([&](engine::Scene& s) { BuildScenery(s, "city", planet, {6, 15, 6}); });
        for (engine::MeshRenderer* r : t.scene().FindObjectsOfType<engine::MeshRenderer>())
            out.push_back(r->node()->position());
        // A negative result would mean that no river mesh is registered under this planet's name.
        EXPECT_GE(engine::MeshLibrary::Find(SceneryMeshName(planet, "River")), 0) << planet;
        return out;
    };
    EXPECT_NE(positions("Earth2"), positions("Metropolis"));
}

}  // namespace
}  // namespace game
