#include "scenery/PlanetScenery.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <random>

#include "platform/engine/Fnv1a.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "scenery/Blinking.h"
#include "scenery/CloudGenerator.h"
#include "scenery/CloudMover.h"
#include "scenery/MoveWater.h"
#include "scenery/RadarTransforms.h"
#include "scenery/RotateClockwork.h"

namespace game {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

constexpr float kPi = 3.14159265f;
// Tops of scenery under the well stay below the floor tiles (y = -0.5).
constexpr float kUnderFloor = -0.56f;

vec4 Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

glm::quat Yaw(float degrees) {
    return glm::angleAxis(glm::radians(degrees), vec3(0.0f, 1.0f, 0.0f));
}

// Builds cubes under one root with a seeded generator of its own, so the layout is the same
// every time and the game's random sequence is left untouched.
class Builder {
  public:
    Builder(engine::Scene& scene, const std::string& planet, glm::ivec3 field, uint32_t seed)
        : rng_(seed), planet_(planet) {
        X = static_cast<float>(std::max(field.x, 1));
        Y = static_cast<float>(std::max(field.y, 1));
        Z = static_cast<float>(std::max(field.z, 1));
        centre = {X * 0.5f, 0.0f, Z * 0.5f};
        reach = std::max(X, Z);
        // The camera sits about 1.9 reach + 4 from the centre; the low zone reaches past it.
        clear = reach * 1.9f + 7.0f;
        root = scene.CreateNode("Scenery");
    }

    float U(float a, float b) { return engine::Random::UniformReal(rng_, a, b); }
    int I(int a, int b) { return engine::Random::UniformInt(rng_, a, b); }
    bool Chance(float p) { return U(0.0f, 1.0f) < p; }
    // The colour a little lighter or darker.
    vec4 Vary(const vec4& c, float amount) {
        const float k = 1.0f + U(-amount, amount);
        return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
    }

    engine::Node* Group(engine::Node* parent, const char* name, const vec3& at = vec3(0.0f)) {
        engine::Node* n = parent->AddChild(name);
        n->SetLocalPosition(at);
        return n;
    }

    // A box given by its centre and size (in the parent's space). Boxes that would reach into
    // the well's column are refused.
    engine::Node* Box(engine::Node* parent, const vec3& c, const vec3& size, const vec4& color,
                      bool shadows = false, const char* name = "Cube") {
        if (IntrudesWell(parent, c, size)) {
            engine::Log::Warning(
                "Scenery of '{}': a box at ({}, {}, {}) would stand in the well; "
                "left out",
                planet_, c.x, c.y, c.z);
            return nullptr;
        }
        engine::Node* n = parent->AddChild(name);
        n->SetLocalPosition(c);
        n->SetLocalScale(size);
        auto material = std::make_shared<engine::Material>();
        material->SetColor("_BaseColor", color);
        auto* r = n->AddComponent<engine::MeshRenderer>("Cube", std::move(material));
        r->castShadows = shadows;
        return n;
    }
    // A box that glows in its own colour and ignores the light.
    engine::Node* Glow(engine::Node* parent, const vec3& c, const vec3& size, const vec4& color,
                       float alpha = 1.0f, const char* name = "Glow") {
        engine::Node* n = Box(parent, c, size, color, false, name);
        if (!n)
            return nullptr;
        engine::Material& m = n->GetComponent<engine::MeshRenderer>()->material();
        m.SetShader("Unlit");
        if (alpha < 1.0f)
            m.SetFloat("_Alpha", alpha);
        return n;
    }
    // A box with a thin cap of snow (or any other colour) on top.
    void Capped(engine::Node* parent, const vec3& c, const vec3& size, const vec4& color,
                const vec4& cap, bool shadows = false) {
        Box(parent, c, size, color, shadows);
        const float t = std::min(0.25f, size.y * 0.3f);
        Box(parent, {c.x, c.y + size.y * 0.5f + t * 0.5f - 0.02f, c.z},
            {size.x + 0.06f, t, size.z + 0.06f}, cap, shadows);
    }

    // True when a box reaches above the floor inside the well's footprint. Boxes under turned
    // or scaled groups (clock faces, the radar) are all far from the well and not checked.
    bool IntrudesWell(const engine::Node* parent, vec3 c, const vec3& size) const {
        const glm::quat q = parent->rotation();
        if (std::fabs(q.w) < 0.99999f || parent->lossyScale() != vec3(1.0f))
            return false;
        c += parent->position();
        const vec3 h = glm::abs(size) * 0.5f;
        const bool overX = c.x + h.x > 0.0f && c.x - h.x < X;
        const bool overZ = c.z + h.z > 0.0f && c.z - h.z < Z;
        return overX && overZ && c.y + h.y > kUnderFloor + 1e-3f;
    }
    // True when the point is inside the low zone around the well (square of half-size `clear`).
    bool InLowZone(float x, float z, float margin = 0.0f) const {
        return std::fabs(x - centre.x) < clear + margin && std::fabs(z - centre.z) < clear + margin;
    }

    // A flat grid of row × row vertices over `size` (x by z) from the node's origin, row after
    // row along x, for a rippling water surface.
    static engine::MeshData WaterGrid(int row, vec2 size, const vec4& color) {
        engine::MeshData mesh;
        mesh.vertices.reserve(static_cast<size_t>(row * row));
        for (int i = 0; i < row; ++i)
            for (int j = 0; j < row; ++j)
                mesh.vertices.push_back({vec3(size.x * static_cast<float>(i) / (row - 1), 0.0f,
                                              size.y * static_cast<float>(j) / (row - 1)),
                                         vec3(0.0f, 1.0f, 0.0f), color});
        for (int i = 0; i + 1 < row; ++i)
            for (int j = 0; j + 1 < row; ++j) {
                const auto a = static_cast<uint32_t>(i * row + j);
                const auto r = static_cast<uint32_t>(row);
                // Counter-clockwise seen from above.
                mesh.indices.insert(mesh.indices.end(), {a, a + 1, a + r, a + r, a + 1, a + r + 1});
            }
        return mesh;
    }
    // The mesh is registered per planet ("Scenery/<planet>/<part>"), so planets that share a
    // kind of scenery keep their own.
    engine::Node* Water(const std::string& part, int row, const vec3& corner, vec2 size,
                        const vec4& color) {
        const std::string meshName = SceneryMeshName(planet_, part);
        engine::MeshLibrary::Register(meshName, WaterGrid(row, size, vec4(1.0f)));
        engine::Node* n = Group(root, "Water", corner);
        auto material = std::make_shared<engine::Material>();
        material->SetColor("_BaseColor", color);
        material->SetFloat("_Bevel", 0.0f);
        auto* r = n->AddComponent<engine::MeshRenderer>(meshName, std::move(material));
        r->castShadows = false;
        auto* w = n->AddComponent<MoveWater>();
        w->height = corner.y;
        return n;
    }

    // A cloud template: a cluster of boxes stretched along x (clouds turn about x, so they keep
    // their long shape), moving with CloudMover.
    static engine::Prefab CloudPrefab(const std::string& name, uint32_t seed, vec4 color, vec4 glow,
                                      vec2 speedRange) {
        return {name, [=](engine::Node& root) {
                    root.AddComponent<CloudMover>()->SpeedRange = speedRange;
                    std::mt19937 rng(seed);
                    auto u = [&](float a, float b) {
                        return engine::Random::UniformReal(rng, a, b);
                    };
                    const int puffs = 4 + static_cast<int>(u(0.0f, 3.99f));
                    const float length = u(4.0f, 7.0f);
                    for (int i = 0; i < puffs; ++i) {
                        const float t = puffs > 1 ? static_cast<float>(i) / (puffs - 1) : 0.5f;
                        const float middle = 1.0f - std::fabs(t - 0.5f) * 1.2f;
                        engine::Node* n = root.AddChild("Puff");
                        n->SetLocalPosition(
                            {(t - 0.5f) * length, u(-0.2f, 0.3f) * middle, u(-0.5f, 0.5f)});
                        n->SetLocalScale({u(1.6f, 2.6f), u(0.9f, 1.5f) * (0.6f + middle),
                                          u(1.4f, 2.2f) * (0.7f + middle * 0.5f)});
                        auto m = std::make_shared<engine::Material>();
                        const float k = u(0.94f, 1.04f);
                        m->SetColor("_BaseColor",
                                    {std::min(color.r * k, 1.0f), std::min(color.g * k, 1.0f),
                                     std::min(color.b * k, 1.0f), 1.0f});
                        // A little glow of their own keeps the shaded sides soft.
                        m->SetColor("_EmissionColor", glow);
                        n->AddComponent<engine::MeshRenderer>("Cube", std::move(m))->castShadows =
                            false;
                    }
                }};
    }
    // The clouds drift in two bands along x, one on each side of the well, with z offsets from
    // the centre in [clear + 10, clear + 54]: well away from the camera.
    bool InCloudBand(float z0, float z1) const {
        const float lo = clear + kCloudBandOffset - kCloudBandDepth * 0.5f;
        const float hi = clear + kCloudBandOffset + kCloudBandDepth * 0.5f;
        for (float sign : {1.0f, -1.0f}) {
            const float a = std::min(sign * (z0 - centre.z), sign * (z1 - centre.z));
            const float b = std::max(sign * (z0 - centre.z), sign * (z1 - centre.z));
            if (b > lo && a < hi)
                return true;
        }
        return false;
    }
    void Clouds(const vec4& color, const vec4& glow, vec2 speedRange, float heightCentre,
                float heightRange, vec2 sizeRange) {
        engine::Node* sky = Group(root, "Clouds");
        for (float side : {1.0f, -1.0f}) {
            engine::Node* band =
                Group(sky, side > 0 ? "CloudsFar" : "CloudsNear",
                      {-110.0f, heightCentre, centre.z + side * (clear + kCloudBandOffset)});
            auto* gen = band->AddComponent<CloudGenerator>();
            for (uint32_t k = 0; k < 3; ++k)
                gen->Clouds.push_back(CloudPrefab("Cloud", 101 + k * 7 + (side > 0 ? 0 : 50), color,
                                                  glow, speedRange));
            gen->GenPos = {8.0f, heightRange, kCloudBandDepth};
            gen->MinMaxSize = sizeRange;
        }
    }

    static constexpr float kCloudBandOffset = 32.0f, kCloudBandDepth = 44.0f;

    engine::Node* root = nullptr;
    float X = 1, Y = 1, Z = 1, reach = 1, clear = 1;
    vec3 centre{0.0f};

  private:
    std::mt19937 rng_;
    std::string planet_;
};

}  // namespace

void ApplyMood(engine::Scene& scene, const PlanetMood& mood) {
    auto* light = scene.FindObjectOfType<engine::Light>();
    if (!light)
        light = scene.CreateNode("Directional Light")->AddComponent<engine::Light>();
    light->node()->SetLocalEulerAngles(mood.sunEuler);
    light->color = mood.sunColor;
    light->intensity = mood.sunIntensity;
    auto* rs = scene.FindObjectOfType<engine::RenderSettings>();
    if (!rs)
        rs = scene.CreateNode("RenderSettings")->AddComponent<engine::RenderSettings>();
    rs->skyTop = mood.skyTop;
    rs->skyHorizon = mood.skyHorizon;
    rs->ambient = mood.ambient;
    rs->fog = mood.fog;
    rs->fogColor = mood.fogColor;
    rs->fogStart = mood.fogStart;
    rs->fogEnd = mood.fogEnd;
}

namespace {

// -------------------------------------------------------------------------------------- city

void VoxelTree(Builder& b, engine::Node* parent, float x, float z, float scale) {
    const vec4 bark = Rgb(112, 78, 52);
    const vec4 leaves = Rgb(70, 150, 70);
    const float trunk = 1.2f * scale;
    b.Box(parent, {x, kUnderFloor + trunk * 0.5f, z}, {0.35f * scale, trunk, 0.35f * scale}, bark,
          true);
    const float top = kUnderFloor + trunk;
    b.Box(parent, {x, top + 0.7f * scale, z}, vec3(1.6f * scale, 1.4f * scale, 1.6f * scale),
          b.Vary(leaves, 0.12f), true);
    b.Box(parent, {x + b.U(-0.2f, 0.2f) * scale, top + 1.6f * scale, z + b.U(-0.2f, 0.2f) * scale},
          vec3(1.0f * scale), b.Vary(leaves * 1.12f, 0.1f), true);
}

void Building(Builder& b, engine::Node* parent, float x, float z, float w, float d, float h) {
    static const vec4 kWalls[] = {Rgb(226, 214, 196), Rgb(200, 118, 92),  Rgb(232, 196, 140),
                                  Rgb(186, 196, 206), Rgb(240, 238, 232), Rgb(164, 172, 186)};
    static const vec4 kGlass[] = {Rgb(96, 146, 190), Rgb(84, 160, 168), Rgb(120, 150, 176),
                                  Rgb(150, 180, 200)};
    const float base = -0.5f;
    if (h < 7.0f) {
        // A house: walls and a darker roof slab.
        const vec4 wall = b.Vary(kWalls[b.I(0, 5)], 0.06f);
        b.Box(parent, {x, base + h * 0.5f, z}, {w, h, d}, wall);
        b.Box(parent, {x, base + h + 0.2f, z}, {w + 0.3f, 0.4f, d + 0.3f},
              b.Vary(Rgb(120, 84, 76), 0.1f));
        return;
    }
    // A block of offices: glass with light bands between the storeys, or walls with bands of
    // windows.
    const bool glassy = b.Chance(0.55f);
    const vec4 glass = b.Vary(kGlass[b.I(0, 3)], 0.08f);
    const vec4 wall = b.Vary(kWalls[b.I(0, 5)], 0.05f);
    b.Box(parent, {x, base + h * 0.5f, z}, {w, h, d}, glassy ? glass : wall);
    const float storey = glassy ? 3.5f : 2.5f;
    const int bands = static_cast<int>(h / storey);
    for (int s = 1; s <= bands; ++s) {
        const float y = base + std::min(h, s * storey) - (glassy ? 0.25f : 1.1f);
        if (glassy)
            b.Box(parent, {x, y, z}, {w + 0.16f, 0.5f, d + 0.16f}, wall);
        else if (s < bands || h - s * storey > 0.6f)
            b.Box(parent, {x, y, z}, {w + 0.08f, 0.9f, d + 0.08f}, glass * 0.85f);
    }
    if (b.Chance(0.35f))  // a roof box: lift room, water tank
        b.Box(parent, {x + w * 0.2f, base + h + 0.6f, z - d * 0.15f}, {w * 0.35f, 1.2f, d * 0.3f},
              Rgb(150, 150, 156));
    if (h > 22.0f && b.Chance(0.6f))  // an antenna with a red light
    {
        b.Box(parent, {x, base + h + 2.0f, z}, {0.2f, 4.0f, 0.2f}, Rgb(180, 180, 185));
        b.Glow(parent, {x, base + h + 4.1f, z}, vec3(0.35f), Rgb(255, 70, 60));
    }
}

// The camera starts about 10 units up looking down by about 24 degrees, so it sees up to some
// 5 degrees above the horizon: clouds low enough to be seen start here.
constexpr float kCloudBase = 12.0f;

void BuildCity(Builder& b) {
    const vec3 c = b.centre;
    const float clear = b.clear;
    const vec4 asphalt = Rgb(92, 96, 104);
    const vec4 grass = Rgb(104, 168, 84);
    const vec4 stone = Rgb(206, 200, 188);
    engine::Node* ground = b.Group(b.root, "Ground");
    engine::Node* park = b.Group(b.root, "Park");
    engine::Node* city = b.Group(b.root, "City");

    // The river runs along x behind the well (seen at the first camera quarter), past the park.
    const float riverNear = c.z + clear + 4.0f, riverFar = riverNear + 11.0f;
    const float extent = 110.0f, far = 600.0f;
    // Street level: one slab on each side of the river, the river bed between them.
    const float south = c.z - extent, north = c.z + extent;
    b.Box(ground, {c.x, -1.1f, (south + riverNear) * 0.5f}, {2 * extent, 1.0f, riverNear - south},
          asphalt);
    b.Box(ground, {c.x, -1.1f, (riverFar + north) * 0.5f}, {2 * extent, 1.0f, north - riverFar},
          asphalt);
    for (float z : {riverNear + 0.3f, riverFar - 0.3f})
        b.Box(ground, {c.x, -2.4f, z}, {2 * far, 3.6f, 0.6f}, Rgb(150, 144, 134));
    // Country beyond the city, lost in the haze.
    const vec4 fields = Rgb(120, 160, 100);
    b.Box(ground, {c.x, -1.25f, (c.z - far + riverNear) * 0.5f},
          {2 * far, 1.0f, riverNear - c.z + far}, fields);
    b.Box(ground, {c.x, -1.25f, (riverFar + c.z + far) * 0.5f},
          {2 * far, 1.0f, c.z + far - riverFar}, fields);
    // The river ripples where the camera sees it and runs on flat further away (the ripple
    // moves the surface up to about 0.8 either way, so it stays under the banks).
    const vec4 river = Rgb(52, 124, 178);
    const float rippling = 60.0f, level = -1.55f;
    b.Water("River", 56, {c.x - rippling, level, riverNear}, {2 * rippling, riverFar - riverNear},
            river);
    for (float side : {-1.0f, 1.0f})
        b.Box(ground,
              {c.x + side * (rippling + far) * 0.5f, level - 0.5f, (riverNear + riverFar) * 0.5f},
              {far - rippling, 1.0f, riverFar - riverNear}, river);
    b.Box(ground, {c.x, -4.0f, (riverNear + riverFar) * 0.5f},
          {2 * far, 1.0f, riverFar - riverNear}, Rgb(40, 56, 64));
    for (float bx : {c.x - 27.0f, c.x + 26.0f, c.x + 70.0f}) {
        // A bridge: deck, kerbs and two piers.
        const float len = riverFar - riverNear + 2.0f;
        const float mid = (riverNear + riverFar) * 0.5f;
        b.Box(ground, {bx, -0.55f, mid}, {5.0f, 0.5f, len}, Rgb(170, 160, 146));
        for (float side : {-1.0f, 1.0f})
            b.Box(ground, {bx + side * 2.4f, -0.1f, mid}, {0.3f, 0.5f, len}, Rgb(196, 188, 176));
        for (float pz : {mid - 2.5f, mid + 2.5f})
            b.Box(ground, {bx, -2.6f, pz}, {2.0f, 3.6f, 1.4f}, Rgb(150, 144, 134));
    }

    // The park: lawn, a stone plaza under the well, paths along the axes, trees in the corners.
    b.Box(park, {c.x, kUnderFloor - 0.03f - 0.5f, c.z}, {2 * clear, 1.0f, 2 * clear}, grass);
    const float plaza = b.reach * 0.5f + 2.5f;
    b.Box(park, {c.x, kUnderFloor - 0.1f, c.z}, {2 * plaza, 0.2f, 2 * plaza}, stone);
    b.Box(park, {c.x, kUnderFloor - 0.12f, c.z}, {2 * plaza + 0.8f, 0.16f, 2 * plaza + 0.8f},
          Rgb(168, 160, 150));
    for (int axis = 0; axis < 2; ++axis) {
        const vec3 size = axis == 0 ? vec3(2 * clear, 0.2f, 2.2f) : vec3(2.2f, 0.2f, 2 * clear);
        b.Box(park, {c.x, kUnderFloor - 0.11f, c.z}, size, b.Vary(stone, 0.05f));
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            // Each corner of the park: a small grove.
            const int trees = 5;
            for (int t = 0; t < trees; ++t) {
                const float dx = b.U(plaza + 2.5f, clear - 1.5f);
                const float dz = b.U(plaza + 2.5f, clear - 1.5f);
                VoxelTree(b, park, c.x + sx * dx, c.z + sz * dz, b.U(0.8f, 1.3f));
            }
            // A lamp post and a bench by the plaza.
            const float px = c.x + sx * (plaza + 1.2f), pz = c.z + sz * (plaza + 1.2f);
            b.Box(park, {px, kUnderFloor + 1.1f, pz}, {0.15f, 2.2f, 0.15f}, Rgb(60, 64, 70), true);
            b.Glow(park, {px, kUnderFloor + 2.3f, pz}, vec3(0.35f), Rgb(255, 236, 180));
        }

    // The city: blocks on a grid of streets around the park, taller further out.
    const float pitch = 15.0f;
    const int rings = 5;
    for (int gx = -rings; gx <= rings; ++gx)
        for (int gz = -rings; gz <= rings; ++gz) {
            const float bx = c.x + gx * pitch, bz = c.z + gz * pitch;
            const float half = (pitch - 3.5f) * 0.5f;  // a block between streets 3.5 wide
            if (b.InLowZone(bx, bz, half + 1.0f))
                continue;
            if (bz + half > riverNear - 2.0f && bz - half < riverFar + 2.0f)
                continue;
            if (b.Chance(0.12f)) {  // a small square with trees
                b.Box(city, {bx, -0.58f, bz}, {2 * half, 0.08f, 2 * half}, grass);
                VoxelTree(b, city, bx, bz, 1.4f);
                continue;
            }
            b.Box(city, {bx, -0.55f, bz}, {2 * half + 0.6f, 0.12f, 2 * half + 0.6f},
                  Rgb(176, 174, 170));  // pavement
            const float dist = std::max(std::fabs(bx - c.x), std::fabs(bz - c.z));
            const float grow = std::clamp((dist - b.clear) / (rings * pitch), 0.0f, 1.0f);
            const int parts = dist < 40.0f ? 2 : b.I(1, 2);
            // Under the clouds' paths the houses stay below them.
            const bool lowRise = b.InCloudBand(bz - half, bz + half);
            const float cell = 2 * half / parts;
            for (int px = 0; px < parts; ++px)
                for (int pz = 0; pz < parts; ++pz) {
                    if (parts > 1 && b.Chance(0.15f))
                        continue;
                    const float w = cell - b.U(0.6f, 1.6f), d = cell - b.U(0.6f, 1.6f);
                    const float x = bx - half + cell * (px + 0.5f);
                    const float z = bz - half + cell * (pz + 0.5f);
                    float h = b.U(2.5f, 5.5f) + grow * grow * b.U(8.0f, 40.0f);
                    if (dist > 58.0f && b.Chance(0.25f))
                        h += b.U(10.0f, 22.0f);  // a few towers on the skyline
                    if (lowRise)
                        h = std::min(h, kCloudBase - 1.5f);
                    Building(b, city, x, z, w, d, h);
                }
        }

    b.Clouds(Rgb(250, 252, 255), Rgb(70, 74, 84), {0.02f, 0.06f}, kCloudBase + 4.0f, 8.0f,
             {1.2f, 2.4f});
}

// ------------------------------------------------------------------------------------- tower

// A clockwork wheel on a tower face: a dial, and a toothed wheel that ticks round.
void Clock(Builder& b, engine::Node* parent, const vec3& at, float yawDegrees, float radius,
           bool clockwise) {
    engine::Node* face = b.Group(parent, "ClockFace", at);
    face->SetLocalRotation(Yaw(yawDegrees));
    const vec4 dial = Rgb(58, 46, 40), brass = Rgb(214, 168, 82), dark = Rgb(150, 112, 60);
    b.Box(face, {0.0f, 0.0f, 0.05f}, {radius * 2.3f, radius * 2.3f, 0.2f}, dial);
    for (int h = 0; h < 12; ++h) {
        const float a = h * kPi / 6.0f;
        engine::Node* mark =
            b.Box(face, {std::sin(a) * radius * 1.02f, std::cos(a) * radius * 1.02f, -0.08f},
                  {0.18f, h % 3 == 0 ? 0.5f : 0.3f, 0.1f}, brass);
        mark->SetLocalRotation(glm::angleAxis(-a, vec3(0.0f, 0.0f, 1.0f)));
    }
    engine::Node* wheel = b.Group(face, "Wheel", {0.0f, 0.0f, -0.2f});
    b.Box(wheel, vec3(0.0f), {radius * 0.35f, radius * 0.35f, 0.3f}, brass);
    for (int s = 0; s < 3; ++s) {
        engine::Node* spoke =
            b.Box(wheel, vec3(0.0f), {radius * 1.5f, 0.16f, 0.16f}, dark, false, "Spoke");
        spoke->SetLocalRotation(glm::angleAxis(s * kPi / 3.0f, vec3(0.0f, 0.0f, 1.0f)));
    }
    const int teeth = 16;
    for (int t = 0; t < teeth; ++t) {
        const float a = t * 2.0f * kPi / teeth;
        const float r = radius * 0.78f;
        engine::Node* tooth = b.Box(wheel, {std::cos(a) * r, std::sin(a) * r, 0.0f},
                                    {radius * 0.22f, radius * 0.3f, 0.22f}, brass, false, "Tooth");
        tooth->SetLocalRotation(glm::angleAxis(a, vec3(0.0f, 0.0f, 1.0f)));
    }
    auto* tick = face->AddComponent<RotateClockwork>();
    tick->clockwork = wheel;
    if (!clockwise)
        tick->rotationSpeed = -tick->rotationSpeed;
}

void Lamp(Builder& b, engine::Node* parent, const vec3& glassAt, float size) {
    engine::Node* lamp = b.Box(parent, glassAt, vec3(size), Rgb(255, 214, 140), false, "Lamp");
    engine::Material& m = lamp->GetComponent<engine::MeshRenderer>()->material();
    m.SetColor(Blinking::kEmission, Rgb(255, 170, 70));
    lamp->AddComponent<Blinking>();
}

constexpr float kCloudBandOffset = Builder::kCloudBandOffset;
constexpr float kCloudBandDepth = Builder::kCloudBandDepth;

void Spire(Builder& b, engine::Node* parent, float x, float z, float width, float top,
           float bottom) {
    const vec4 stone = b.Vary(Rgb(122, 104, 112), 0.12f);
    const vec4 roof = b.Vary(Rgb(86, 58, 78), 0.1f);
    const float height = top - bottom;
    b.Box(parent, {x, bottom + height * 0.5f, z}, {width, height, width}, stone);
    // A cornice and a stepped roof.
    b.Box(parent, {x, top + 0.3f, z}, {width + 0.8f, 0.6f, width + 0.8f}, b.Vary(stone, 0.1f));
    float w = width * 0.8f, y = top + 0.6f;
    for (int step = 0; step < 4 && w > 0.4f; ++step) {
        const float hStep = width * 0.35f;
        b.Box(parent, {x, y + hStep * 0.5f, z}, {w, hStep, w}, roof);
        y += hStep;
        w *= 0.62f;
    }
    // A few lit windows facing the well.
    for (int k = 0; k < 3; ++k)
        if (b.Chance(0.6f)) {
            const float wy = top - 2.0f - k * 3.5f;
            const vec3 toWell = glm::normalize(vec3(b.centre.x - x, 0.0f, b.centre.z - z));
            b.Glow(parent, vec3(x, wy, z) + toWell * (width * 0.5f + 0.05f), {0.6f, 1.0f, 0.6f},
                   Rgb(255, 196, 110));
        }
}

void BuildTower(Builder& b) {
    const vec3 c = b.centre;
    engine::Node* tower = b.Group(b.root, "Tower");
    engine::Node* land = b.Group(b.root, "Land");
    const float hx = b.X * 0.5f + 3.0f, hz = b.Z * 0.5f + 3.0f;
    const float base = -90.0f;
    const vec4 stoneA = Rgb(150, 136, 128), stoneB = Rgb(132, 118, 114);

    // The top: a stone floor under the well and low battlements round the edge.
    b.Box(tower, {c.x, kUnderFloor - 0.5f, c.z}, {2 * hx, 1.0f, 2 * hz}, stoneA, true);
    b.Box(tower, {c.x, kUnderFloor - 0.035f, c.z}, {b.X + 1.0f, 0.06f, b.Z + 1.0f},
          Rgb(94, 82, 80));
    const float step = 1.6f;
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? -1.0f : 1.0f;
        const float length = alongX ? 2 * hx : 2 * hz;
        const int count = static_cast<int>(length / step);
        for (int k = 0; k < count; ++k) {
            const float t = -length * 0.5f + step * (k + 0.5f);
            const vec3 at = alongX ? vec3(c.x + t, kUnderFloor + 0.3f, c.z + sign * (hz - 0.4f))
                                   : vec3(c.x + sign * (hx - 0.4f), kUnderFloor + 0.3f, c.z + t);
            b.Box(tower, at, {0.8f, 0.6f, 0.8f}, b.Vary(stoneA, 0.06f), true);
        }
    }
    // Lamp posts on the four corners.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) {
            const float x = c.x + sx * (hx - 0.4f), z = c.z + sz * (hz - 0.4f);
            b.Box(tower, {x, kUnderFloor + 0.5f, z}, {1.0f, 1.0f, 1.0f}, stoneB, true);
            b.Box(tower, {x, kUnderFloor + 1.7f, z}, {0.2f, 1.4f, 0.2f}, Rgb(54, 46, 44), true);
            Lamp(b, tower, {x, kUnderFloor + 2.6f, z}, 0.5f);
        }

    // The shaft: courses of stone, cornices, corner buttresses, narrow windows.
    float y = kUnderFloor - 1.0f;
    int course = 0;
    while (y > base) {
        const float h = 2.0f;
        const float inset = course % 2 == 0 ? 0.0f : 0.16f;
        b.Box(tower, {c.x, y - h * 0.5f, c.z}, {2 * hx - inset, h, 2 * hz - inset},
              b.Vary(course % 2 == 0 ? stoneA : stoneB, 0.04f), y > -12.0f);
        if (course % 6 == 5)
            b.Box(tower, {c.x, y - h, c.z}, {2 * hx + 0.6f, 0.5f, 2 * hz + 0.6f},
                  b.Vary(stoneB, 0.05f));
        y -= h;
        ++course;
    }
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.Box(tower, {c.x + sx * hx, (kUnderFloor - 1.0f + base) * 0.5f, c.z + sz * hz},
                  {1.1f, kUnderFloor - 1.0f - base, 1.1f}, b.Vary(stoneB, 0.05f));
    for (float wy = -11.0f; wy > base + 6.0f; wy -= 7.0f)
        for (int side = 0; side < 4; ++side) {
            const bool alongX = side < 2;
            const float sign = side % 2 == 0 ? -1.0f : 1.0f;
            for (float t : {-0.45f, 0.45f}) {
                const vec3 at = alongX ? vec3(c.x + t * hx, wy, c.z + sign * (hz + 0.02f))
                                       : vec3(c.x + sign * (hx + 0.02f), wy, c.z + t * hz);
                const vec3 size = alongX ? vec3(0.7f, 1.5f, 0.12f) : vec3(0.12f, 1.5f, 0.7f);
                if (b.Chance(0.3f))
                    b.Glow(tower, at, size, Rgb(255, 190, 100));
                else
                    b.Box(tower, at, size, Rgb(40, 30, 36));
            }
        }

    // A clock on every face just under the top, each with a lantern under it.
    const float radius = std::min(hx, hz) * 0.42f;
    const float clockY = kUnderFloor - 1.2f - radius * 1.2f;
    Clock(b, tower, {c.x, clockY, c.z - hz - 0.12f}, 0.0f, radius, true);
    Clock(b, tower, {c.x + hx + 0.12f, clockY, c.z}, -90.0f, radius, false);
    Clock(b, tower, {c.x, clockY, c.z + hz + 0.12f}, 180.0f, radius, true);
    Clock(b, tower, {c.x - hx - 0.12f, clockY, c.z}, 90.0f, radius, false);
    for (int side = 0; side < 4; ++side) {
        const vec3 out = side == 0   ? vec3(0, 0, -1)
                         : side == 1 ? vec3(1, 0, 0)
                         : side == 2 ? vec3(0, 0, 1)
                                     : vec3(-1, 0, 0);
        const vec3 at = c + out * (std::fabs(out.x) > 0 ? hx + 0.35f : hz + 0.35f);
        b.Box(tower, at + vec3(0.0f, clockY - 2.4f * radius + 0.2f, 0.0f), {0.5f, 0.3f, 0.5f},
              Rgb(54, 46, 44));
        Lamp(b, tower, at + vec3(0.0f, clockY - 2.4f * radius - 0.2f, 0.0f), 0.4f);
    }

    // The land far below, other towers around, a sea of sunset clouds between.
    b.Box(land, {c.x, base - 0.5f, c.z}, {1400.0f, 1.0f, 1400.0f}, Rgb(84, 70, 86));
    // In each camera quarter a clock tower stands in view a little right of the well, its
    // clock facing the well; those along z stand beyond the clouds' paths.
    for (int q = 0; q < 4; ++q) {
        const float angle = glm::radians(q * 90.0f + 14.0f);
        const vec3 dir(std::sin(angle), 0.0f, std::cos(angle));
        const bool alongZ = q % 2 == 0;
        const float width = alongZ ? 9.0f : 7.0f;
        float dist =
            alongZ ? b.clear + kCloudBandOffset + kCloudBandDepth * 0.5f + 10.0f : b.clear + 26.0f;
        while (b.InCloudBand(c.z + dir.z * dist - width, c.z + dir.z * dist + width))
            dist += 4.0f;
        const vec3 at = c + dir * dist;
        const float top = alongZ ? 9.0f : 2.0f;
        Spire(b, land, at.x, at.z, width, top, base);
        const float radius = width * 0.36f;
        Clock(b, land, at - dir * (width * 0.5f + 0.12f) + vec3(0.0f, top - radius * 1.4f, 0.0f),
              glm::degrees(std::atan2(dir.x, dir.z)), radius, q % 2 == 0);
    }
    const int spires = 16;
    for (int k = 0; k < spires; ++k) {
        // Out of the clouds' paths, so no cloud drifts through a tower.
        float x = 0.0f, z = 0.0f, width = 0.0f;
        for (int attempt = 0; attempt < 8; ++attempt) {
            const float angle = (k + b.U(-0.3f, 0.3f)) * 2.0f * kPi / spires;
            const float dist = b.U(45.0f, 130.0f);
            x = c.x + std::cos(angle) * dist;
            z = c.z + std::sin(angle) * dist;
            width = b.U(4.0f, 9.0f);
            if (!b.InCloudBand(z - width, z + width))
                break;
        }
        if (b.InCloudBand(z - width, z + width))
            continue;
        const float dist = glm::length(vec2(x - c.x, z - c.z));
        Spire(b, land, x, z, width, b.U(-52.0f, -22.0f) + dist * 0.1f, base);
    }
    b.Clouds(Rgb(255, 196, 178), Rgb(60, 30, 34), {0.015f, 0.04f}, -14.0f, 10.0f, {1.6f, 3.0f});
}

// ------------------------------------------------------------------------------------- polar

void Iceberg(Builder& b, engine::Node* parent, float x, float z, float width, float height) {
    const vec4 ice = Rgb(176, 214, 230), snow = Rgb(236, 244, 250);
    float y = -2.5f, w = width, d = width * b.U(0.7f, 1.2f);
    const int tiers = 3 + b.I(0, 2);
    for (int t = 0; t < tiers; ++t) {
        const float h = height / tiers;
        const float ox = b.U(-0.15f, 0.15f) * w, oz = b.U(-0.15f, 0.15f) * d;
        if (t == tiers - 1)
            b.Capped(parent, {x + ox, y + h * 0.5f, z + oz}, {w, h, d}, b.Vary(ice, 0.06f), snow);
        else
            b.Box(parent, {x + ox, y + h * 0.5f, z + oz}, {w, h, d}, b.Vary(ice, 0.06f));
        y += h;
        w *= b.U(0.6f, 0.8f);
        d *= b.U(0.6f, 0.8f);
    }
}

void BuildPolar(Builder& b) {
    const vec3 c = b.centre;
    engine::Node* floe = b.Group(b.root, "Floe");
    engine::Node* sea = b.Group(b.root, "Sea");
    engine::Node* station = b.Group(b.root, "RadarStation");
    engine::Node* sky = b.Group(b.root, "NightSky");
    const vec4 ice = Rgb(160, 204, 226), snow = Rgb(234, 242, 250), deep = Rgb(26, 66, 96);

    // The dark sea: a rippling surface round the well, flat deep water beyond.
    const float seaHalf = 72.0f, level = -1.9f, far = 700.0f;
    b.Water("Sea", 64, {c.x - seaHalf, level, c.z - seaHalf}, {2 * seaHalf, 2 * seaHalf}, deep);
    // Flat water beyond, round the rippling square.
    const float ring = far - seaHalf;
    for (float side : {-1.0f, 1.0f}) {
        b.Box(sea, {c.x + side * (seaHalf + ring * 0.5f), level - 0.5f, c.z}, {ring, 1.0f, 2 * far},
              deep);
        b.Box(sea, {c.x, level - 0.5f, c.z + side * (seaHalf + ring * 0.5f)},
              {2 * seaHalf, 1.0f, ring}, deep);
    }

    // The floe under the well: snow on ice, with snow-capped blocks round its edge.
    const float fx = b.X * 0.5f + 5.0f, fz = b.Z * 0.5f + 5.0f;
    b.Box(floe, {c.x, kUnderFloor - 0.25f, c.z}, {2 * fx, 0.5f, 2 * fz}, snow, true);
    b.Box(floe, {c.x, kUnderFloor - 1.8f, c.z}, {2 * fx + 0.6f, 2.6f, 2 * fz + 0.6f}, ice);
    for (int side = 0; side < 4; ++side) {
        const bool alongX = side < 2;
        const float sign = side % 2 == 0 ? -1.0f : 1.0f;
        const float length = alongX ? 2 * fx : 2 * fz;
        for (float t = -length * 0.5f + 0.8f; t < length * 0.5f - 0.8f; t += b.U(1.6f, 3.2f)) {
            const float s = b.U(0.6f, 1.3f);
            const float edge = (alongX ? fz : fx) - s * 0.4f;
            const vec3 at = alongX ? vec3(c.x + t, kUnderFloor + s * 0.4f, c.z + sign * edge)
                                   : vec3(c.x + sign * edge, kUnderFloor + s * 0.4f, c.z + t);
            b.Capped(floe, at, {s, s * 0.8f, s * b.U(0.8f, 1.2f)}, b.Vary(ice, 0.08f), snow, true);
        }
    }

    // Ice floes and icebergs scattered over the sea.
    for (int k = 0; k < 44; ++k) {
        const float angle = b.U(0.0f, 2.0f * kPi);
        const float dist = b.U(fx + 5.0f, 115.0f);
        const float x = c.x + std::cos(angle) * dist, z = c.z + std::sin(angle) * dist;
        const float w = b.U(2.0f, 9.0f), d = b.U(2.0f, 8.0f);
        b.Capped(sea, {x, -1.5f, z}, {w, 1.4f, d}, b.Vary(ice, 0.08f), snow);
        if (w > 5.0f && b.Chance(0.5f)) {
            const float s = b.U(0.8f, 1.8f);
            b.Capped(sea, {x + b.U(-1.0f, 1.0f), -0.6f + s * 0.4f, z + b.U(-1.0f, 1.0f)},
                     {s, s * 0.8f, s}, b.Vary(ice, 0.08f), snow);
        }
    }
    for (int k = 0; k < 9; ++k) {
        const float angle = (k + b.U(-0.3f, 0.3f)) * 2.0f * kPi / 9.0f;
        const float dist = b.U(60.0f, 120.0f);
        Iceberg(b, sea, c.x + std::cos(angle) * dist, c.z + std::sin(angle) * dist,
                b.U(6.0f, 14.0f), b.U(7.0f, 12.0f));
    }

    // The radar station on its own floe, off a corner of the well.
    // Behind the well at the first camera quarter, a little to the right, so it shows beside
    // the stack.
    const vec3 st = c + vec3(b.X * 0.5f + 3.0f, 0.0f, b.clear + 4.0f);
    b.Capped(station, {st.x, -1.3f, st.z}, {9.0f, 1.6f, 9.0f}, ice, snow, true);
    b.Box(station, {st.x - 1.5f, -0.3f + 1.1f, st.z + 1.0f}, {3.6f, 2.2f, 3.0f}, Rgb(210, 96, 58),
          true);  // the hut
    b.Box(station, {st.x - 1.5f, -0.3f + 2.35f, st.z + 1.0f}, {3.9f, 0.3f, 3.3f}, snow, true);
    b.Glow(station, {st.x - 1.5f, 0.9f, st.z + 1.0f - 1.52f}, {0.8f, 0.6f, 0.06f},
           Rgb(255, 220, 150));
    const float mastTop = 5.2f;
    b.Box(station, {st.x + 1.8f, (-0.5f + mastTop) * 0.5f, st.z - 1.5f},
          {0.35f, mastTop + 0.5f, 0.35f}, Rgb(180, 186, 194), true);
    engine::Node* radar = b.Group(station, "Radar", {st.x + 1.8f, mastTop, st.z - 1.5f});
    auto* turn = radar->AddComponent<RadarTransforms>();
    // The spinning node's forward axis points up, so turning about it sweeps the dish round; the
    // dish is built upright under a node that undoes that tilt.
    engine::Node* spin = b.Group(radar, "Spinner");
    spin->SetLocalRotation(glm::angleAxis(glm::radians(-90.0f), vec3(1.0f, 0.0f, 0.0f)));
    engine::Node* upright = b.Group(spin, "Dish");
    upright->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(1.0f, 0.0f, 0.0f)));
    turn->child = spin;
    turn->childRot = 0.6f;
    b.Box(upright, {0.0f, 0.35f, 0.0f}, {0.5f, 0.7f, 0.5f}, Rgb(140, 146, 156), true);
    engine::Node* panel = b.Group(upright, "Panel", {0.0f, 1.3f, 0.2f});
    panel->SetLocalRotation(glm::angleAxis(glm::radians(-25.0f), vec3(1.0f, 0.0f, 0.0f)));
    for (int i = -2; i <= 2; ++i)
        for (int j = -1; j <= 1; ++j) {
            const float bow = 0.08f * (i * i + j * j);
            b.Box(panel, {i * 0.55f, j * 0.55f, bow}, {0.54f, 0.54f, 0.12f},
                  b.Vary(Rgb(226, 232, 238), 0.04f), true);
        }
    b.Box(panel, {0.0f, 0.0f, -0.6f}, {0.1f, 0.1f, 1.2f}, Rgb(120, 126, 136), true);
    engine::Node* beacon = b.Box(station, {st.x + 1.8f, mastTop - 0.6f, st.z - 1.72f}, vec3(0.25f),
                                 Rgb(255, 80, 60), false, "Beacon");
    beacon->GetComponent<engine::MeshRenderer>()->material().SetColor(Blinking::kEmission,
                                                                      Rgb(255, 40, 30));
    beacon->AddComponent<Blinking>();

    // Stars and an aurora over the sea.
    for (int k = 0; k < 90; ++k) {
        // Mostly low in the sky, where the camera sees.
        const float u = b.U(0.0f, 1.0f);
        const float az = b.U(0.0f, 2.0f * kPi), el = glm::radians(1.5f + 28.0f * u * u);
        const float r = 260.0f;
        const vec3 p =
            c + vec3(std::cos(az) * std::cos(el), std::sin(el), std::sin(az) * std::cos(el)) * r;
        const float s = b.U(0.7f, 1.6f);
        b.Glow(sky, p, vec3(s), b.Vary(Rgb(220, 232, 255), 0.15f), 1.0f, "Star");
    }
    const int ribbons = 40;
    for (int k = 0; k < ribbons; ++k) {
        const float az = glm::radians(20.0f + 140.0f * k / ribbons);
        const float r = 170.0f;
        const float wave = std::sin(k * 0.55f) * 14.0f;
        const vec3 p(c.x + std::cos(az) * r, 14.0f + wave * 0.3f, c.z + std::sin(az) * r + wave);
        engine::Node* band =
            b.Glow(sky, p, {13.0f, b.U(20.0f, 34.0f), 0.6f},
                   k % 3 == 0 ? Rgb(90, 240, 190) : Rgb(70, 210, 170), 0.22f, "Aurora");
        band->SetLocalRotation(Yaw(90.0f - glm::degrees(az)));
    }

    b.Clouds(Rgb(150, 166, 200), Rgb(56, 66, 92), {0.006f, 0.018f}, 15.0f, 8.0f, {1.4f, 2.8f});
}

// Open ground, for a planet that needs no world of its own.
void BuildPlain(Builder& b) {
    b.Box(b.root, {b.centre.x, kUnderFloor - 0.5f, b.centre.z}, {400.0f, 1.0f, 400.0f},
          Rgb(120, 150, 110));
}

// The builder of each kind a level file may name ("scenery"); a new look is one more row.
struct KindBuilder {
    const char* name;
    void (*build)(Builder&);
};

const KindBuilder kKinds[] = {
    {"city", BuildCity},    // a sunny city with a park, a river and drifting clouds
    {"tower", BuildTower},  // the top of a stone tower with lamps and clockwork
    {"polar", BuildPolar},  // an ice floe on a polar sea, a radar, slow clouds
    {"plain", BuildPlain},  // open ground
};

const KindBuilder* FindKind(const std::string& kind) {
    for (const KindBuilder& k : kKinds)
        if (kind == k.name)
            return &k;
    return nullptr;
}

}  // namespace

std::string SceneryMeshName(const std::string& planet, const std::string& part) {
    return "Scenery/" + planet + "/" + part;
}

std::vector<std::string> SceneryKinds() {
    std::vector<std::string> out;
    for (const KindBuilder& k : kKinds)
        out.push_back(k.name);
    return out;
}

bool HasSceneryKind(const std::string& kind) {
    return FindKind(kind) != nullptr;
}

engine::Node* BuildScenery(engine::Scene& scene, const std::string& kind, const std::string& planet,
                           glm::ivec3 fieldSize) {
    // Seeded by the planet, not the kind: two planets of one kind get different layouts.
    Builder b(scene, planet, fieldSize, engine::Fnv1a32(planet));
    const KindBuilder* builder = FindKind(kind);
    if (!builder) {
        engine::Log::Warning("No scenery of kind '{}' for planet '{}'; a plain ground is used",
                             kind, planet);
        builder = FindKind("plain");
    }
    builder->build(b);
    return b.root;
}

}  // namespace game
