/*
 * Builds a planet as a hollow ball of cubes and keeps it turning. Build derives four colours from
 * the planet's mood and scenery, gives each one a material shared by the cubes that use it, and
 * picks a cube's material from a noise value seeded by the scene name. SetTint recolours those
 * materials, so it must come after Build, which makes new ones and clears the tint.
 */
#include "shops/PlanetGlobe.h"

#include <cmath>
#include <functional>
#include <string>

#include "core/LevelInShop.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

using glm::vec4;

vec4 Rgb(int r, int g, int b) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, 1.0f};
}

// Land colours by the planet's scenery: a green city world, the warm stone of the tower's dusk,
// the snow of the pole. Other sceneries take a colour from the planet's sun.
vec4 LandColour(const LevelInShop& planet) {
    if (planet.scenery == "city")
        return Rgb(86, 170, 84);
    if (planet.scenery == "tower")
        return Rgb(214, 132, 78);
    if (planet.scenery == "polar")
        return Rgb(232, 242, 250);
    return planet.mood.sunColor * 0.75f + vec4(0, 0, 0, 0.25f);
}

// A smooth value in [0, 1] over the sphere's directions, the same for the same planet on every run.
float Noise(glm::vec3 d, float seed) {
    // Both wave terms stay within 0.25 of zero, so the sum cannot leave 0 to 1.
    return 0.5f + 0.25f * std::sin(d.x * 2.3f + seed) * std::cos(d.z * 2.1f - seed * 0.7f) +
           0.25f * std::sin(d.y * 3.1f + d.x * 1.3f + seed * 1.9f);
}

}  // namespace

void PlanetGlobe::Build(const LevelInShop& planet) {
    for (engine::Node* child : node()->children())
        engine::Destroy(child);
    paints_.clear();
    tint_ = vec4(1.0f);
    cubes_ = 0;

    const vec4 sea = glm::mix(planet.mood.skyTop, planet.mood.skyHorizon, 0.25f);
    const vec4 deep = sea * vec4(0.75f, 0.75f, 0.8f, 1.0f);
    const vec4 land = LandColour(planet);
    const vec4 peak = glm::mix(land, vec4(1.0f), 0.45f);
    for (const vec4& c : {sea, deep, land, peak}) {
        auto m = std::make_shared<engine::Material>("Lit");
        m->SetColor("_BaseColor", vec4(glm::vec3(c), 1.0f));
        paints_.push_back({m, vec4(glm::vec3(c), 1.0f)});
    }
    // The remainder keeps the seed between 0 and 9.99: a hash ending in 234 gives 2.34.
    const float seed =
        static_cast<float>(std::hash<std::string>{}(planet.sceneName) % 1000) * 0.01f;
    const int r = static_cast<int>(std::ceil(kRadius));
    for (int x = -r; x <= r; ++x)
        for (int y = -r; y <= r; ++y)
            for (int z = -r; z <= r; ++z) {
                const glm::vec3 p(static_cast<float>(x), static_cast<float>(y),
                                  static_cast<float>(z));
                const float d = glm::length(p);
                // With a radius of 4.5 this keeps distances from 3.2 up to just under 4.5: (4, 2,
                // 0) at 4.47 stays, (3, 0, 0) goes. It also drops the centre, where p / d would
                // divide by zero.
                if (d >= kRadius || d < kRadius - 1.3f)
                    continue;  // the shell only: the inside is never seen
                const float n = Noise(p / d, seed);
                // Cubes sit at whole heights, so beyond 3.3 means the layers y = 4 and y = -4.
                const bool polar = std::fabs(p.y) > kRadius - 1.2f;
                // The indices follow the order sea, deep, land, peak used above: 0.6 gives land,
                // 0.4 sea, 0.2 deep.
                size_t paint = n > 0.78f ? 3 : n > 0.55f ? 2 : n > 0.35f ? 0 : 1;
                if (polar && planet.scenery != "tower")
                    paint = 3;
                engine::Node* cube = node()->AddChild("Cube");
                cube->SetLocalPosition(p);
                cube->SetLocalScale(glm::vec3(0.98f));
                cube->AddComponent<engine::MeshRenderer>("Cube", paints_[paint].material);
                ++cubes_;
            }
}

// Multiplies the stored colours, not the current ones, so a second tint replaces the first instead
// of darkening it further.
void PlanetGlobe::SetTint(vec4 tint) {
    tint_ = tint;
    for (Paint& p : paints_)
        p.material->SetColor("_BaseColor", p.color * tint);
}

void PlanetGlobe::Update() {
    node()->Rotate({0.0f, turnSpeed * engine::Time::deltaTime(), 0.0f});
}

}  // namespace game
