#include "core/ExplosionFlash.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <random>

#include "core/BlastLight.h"
#include "core/BombLook.h"
#include "core/CameraShake.h"
#include "platform/anim/AnimationClip.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/SpriteRenderer.h"

namespace game {
namespace {

using glm::vec3;
using glm::vec4;

// The moments of the blast, in seconds from its start.
constexpr float kFlashTime = 0.25f;     // the white flash is gone
constexpr float kSwellTime = 0.32f;     // the fireball is at its largest
constexpr float kFireballTime = 0.65f;  // the fireball has burnt out
constexpr float kRingTime = 0.5f;       // the shock ring has spread and faded
constexpr float kGravity = 16.0f;
constexpr vec4 kFlashColor{1.0f, 0.9f, 0.55f, 0.85f};
constexpr int kSmoke = 7;
constexpr int kLobes = 5;

std::shared_ptr<engine::Material> MaterialOf(const char* shader, vec4 color) {
    auto m = std::make_shared<engine::Material>(shader);
    m->SetColor("_BaseColor", color);
    return m;
}

engine::SpriteRenderer* Sprite(engine::Node& parent, const char* name, engine::SpriteShape shape,
                               bool faceCamera, vec4 color) {
    auto* s = parent.AddChild(name)->AddComponent<engine::SpriteRenderer>();
    s->shape = shape;
    s->faceCamera = faceCamera;
    s->color = color;
    return s;
}

// The fire's colour as it cools: white, yellow, orange, then a deep red.
vec4 FireColor(float t) {
    const vec4 stops[] = {{1.0f, 0.98f, 0.85f, 1.0f},
                          {1.0f, 0.82f, 0.30f, 1.0f},
                          {1.0f, 0.45f, 0.10f, 1.0f},
                          {0.55f, 0.12f, 0.05f, 1.0f}};
    const float x = std::clamp(t, 0.0f, 1.0f) * 3.0f;
    const int i = std::min(static_cast<int>(x), 2);
    return glm::mix(stops[i], stops[i + 1], x - static_cast<float>(i));
}

}  // namespace

void ExplosionFlash::Start() {
    // The directions the game's sequence has always given the blast's first pieces, taken
    // whether anything is drawn or not.
    std::vector<vec3> directions;
    for (int i = 0; i < kGameDraws; ++i) {
        vec3 dir = engine::Random::InsideUnitSphere();
        dir.y = std::abs(dir.y) + 0.3f;
        directions.push_back(dir);
    }
    if (!engine::Application::FramesDrawn()) {
        engine::Destroy(node());
        return;
    }
    Build(directions);
    BlastLight::Flash(0.35f + 0.1f * static_cast<float>(std::min(radius, 4)), 0.45f);
}

void ExplosionFlash::Build(const std::vector<vec3>& directions) {
    // The rest of the blast's chance comes from a generator of its own, seeded by the game's
    // draws so that one blast looks the same every time it is replayed.
    std::uint32_t seed = 2166136261u;
    for (const vec3& d : directions)
        for (int a = 0; a < 3; ++a) {
            std::uint32_t bits = 0;
            std::memcpy(&bits, &d[a], sizeof bits);
            seed = (seed ^ bits) * 16777619u;
        }
    std::mt19937 rng(seed);
    BombLook::RegisterMeshes();
    auto range = [&](float lo, float hi) { return engine::Random::UniformReal(rng, lo, hi); };

    const float reach = static_cast<float>(std::max(radius, 0)) + 0.5f;
    // The flash stands a little towards the camera: drawn at the bomb, the cubes around it would
    // hide most of it.
    flash_ = Sprite(*node(), "Flash", engine::SpriteShape::Circle, true, kFlashColor);
    flash_->node()->SetLocalScale(vec3(2.0f * reach + 1.0f));
    if (engine::Node* camera = CameraShake::tr.get()) {
        const vec3 toward = camera->position() - node()->position();
        if (glm::length(toward) > 3.0f)
            flash_->node()->SetLocalPosition(glm::normalize(toward) * 1.5f);
    }

    for (int i = 0; i < kLobes; ++i) {
        Lobe lobe;
        engine::Node* ball = node()->AddChild("Fireball");
        ball->SetLocalScale(vec3(0.4f));
        // Lit and glowing: the sun's side of each ball is brighter, so the fire has a shape.
        auto fire = MaterialOf("Lit", FireColor(0.0f));
        fire->SetColor("_EmissionColor", FireColor(0.0f) * 0.6f);
        lobe.renderer = ball->AddComponent<engine::MeshRenderer>(BombLook::kBallMesh, fire);
        lobe.renderer->castShadows = false;
        lobe.renderer->receiveShadows = false;
        if (i == 0) {
            lobe.offset = vec3(0.0f);
            lobe.size = 1.0f;
            lobe.heat = 0.15f;
        } else {
            const float around = 6.2831853f * (static_cast<float>(i) + range(-0.3f, 0.3f)) /
                                 static_cast<float>(kLobes - 1);
            lobe.offset = vec3(std::cos(around) * 0.3f, range(0.0f, 0.3f), std::sin(around) * 0.3f);
            lobe.size = range(0.5f, 0.7f);
            lobe.heat = range(-0.1f, 0.1f);
        }
        fireball_.push_back(lobe);
    }

    // Flat on the floor of the bomb's cell.
    ring_ =
        Sprite(*node(), "Ring", engine::SpriteShape::Ring, false, vec4(1.0f, 0.86f, 0.55f, 0.85f));
    ring_->node()->SetLocalPosition(vec3(0.0f, -0.45f, 0.0f));
    ring_->node()->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(1.0f, 0.0f, 0.0f)));
    ring_->node()->SetLocalScale(vec3(0.5f));

    for (int i = 0; i < kSmoke; ++i) {
        Puff puff;
        puff.sprite = Sprite(*node(), "Smoke", engine::SpriteShape::Circle, true,
                             vec4(0.3f, 0.28f, 0.27f, 0.0f));
        puff.sprite->node()->SetLocalPosition(
            vec3(range(-0.5f, 0.5f), range(-0.2f, 0.4f), range(-0.5f, 0.5f)));
        puff.drift = vec3(range(-0.4f, 0.4f), range(0.9f, 1.6f), range(-0.4f, 0.4f));
        puff.delay = range(0.08f, 0.22f);
        smoke_.push_back(puff);
    }

    const int count = engine::QualitySettings::GetQualityLevel() == 0 ? kDebris / 2 : kDebris;
    for (int i = 0; i < count; ++i) {
        vec3 dir = i < static_cast<int>(directions.size())
                       ? directions[static_cast<size_t>(i)]
                       : vec3(range(-1.0f, 1.0f), range(0.3f, 1.3f), range(-1.0f, 1.0f));
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : vec3(0.0f, 1.0f, 0.0f);
        // Every other piece is a glowing ember, the rest the bomb's shell.
        const bool ember = i % 2 == 1;
        Debris d;
        d.node = node()->AddChild("Debris");
        d.size = range(0.12f, ember ? 0.22f : 0.3f);
        d.node->SetLocalPosition(dir * 0.3f);
        d.node->SetLocalScale(vec3(d.size));
        d.node->SetLocalEulerAngles(vec3(range(0.0f, 360.0f), range(0.0f, 360.0f), 0.0f));
        d.renderer = d.node->AddComponent<engine::MeshRenderer>(
            "Cube", ember ? MaterialOf("Unlit", FireColor(0.3f)) : MaterialOf("Lit", shellColor));
        d.renderer->castShadows = false;
        d.velocity = dir * range(4.5f, 9.0f);
        d.spin = vec3(range(-720.0f, 720.0f), range(-720.0f, 720.0f), range(-360.0f, 360.0f));
        d.lifetime = range(0.8f, duration - 0.1f);
        debris_.push_back(d);
    }
}

void ExplosionFlash::Update() {
    const float dt = engine::Time::deltaTime();
    age += dt;
    const float reach = static_cast<float>(std::max(radius, 0)) + 0.5f;

    if (engine::SpriteRenderer* f = flash_.get())
        f->color.a = kFlashColor.a * std::max(0.0f, 1.0f - age / kFlashTime);

    const float peak = 2.0f * reach + 0.4f;
    const float grown = engine::EaseOutCubic(age / kSwellTime);
    for (const Lobe& lobe : fireball_) {
        engine::MeshRenderer* r = lobe.renderer.get();
        if (!r)
            continue;
        r->node()->SetLocalPosition(lobe.offset * peak * grown);
        r->node()->SetLocalScale(vec3((0.4f + (peak - 0.4f) * grown) * lobe.size));
        const vec4 c = FireColor(age / kFireballTime - lobe.heat);
        r->material().SetColor("_BaseColor", c);
        r->material().SetColor("_EmissionColor", c * 0.6f);
        r->material().SetFloat(
            "_Alpha", std::clamp((kFireballTime - age) / (kFireballTime - 0.25f), 0.0f, 1.0f));
    }

    if (engine::SpriteRenderer* ring = ring_.get()) {
        const float u = age / kRingTime;
        ring->node()->SetLocalScale(vec3(0.5f + (2.0f * reach + 1.5f) * engine::EaseOutCubic(u)));
        ring->color.a = 0.85f * std::max(0.0f, 1.0f - u);
    }

    for (Puff& p : smoke_) {
        engine::SpriteRenderer* s = p.sprite.get();
        if (!s)
            continue;
        const float life = age - p.delay;
        if (life <= 0.0f)
            continue;
        const float span = duration - p.delay;
        const float u = std::clamp(life / span, 0.0f, 1.0f);
        s->node()->Translate(p.drift * dt * (1.0f - 0.6f * u));
        s->node()->SetLocalScale(vec3(0.5f + 1.4f * engine::EaseOutCubic(u)));
        // Thickens quickly, thins out slowly.
        s->color.a = 0.55f * std::min(1.0f, u * 6.0f) * (1.0f - u);
    }

    // A piece that has faded out stays, unseen, until the blast goes: removing nodes one by one
    // would make the scene's renderers be gathered again each time.
    for (Debris& d : debris_) {
        engine::Node* n = d.node.get();
        if (!n || age - dt > d.lifetime)  // faded out on an earlier frame
            continue;
        d.velocity.y -= kGravity * dt;
        n->Translate(d.velocity * dt);
        n->Rotate(d.spin * dt);
        const float u = std::clamp(age / d.lifetime, 0.0f, 1.0f);
        // Whole for the first half of its life, then it shrinks and fades out.
        const float fade = 1.0f - std::clamp((u - 0.5f) * 2.0f, 0.0f, 1.0f);
        n->SetLocalScale(vec3(d.size * (0.35f + 0.65f * fade)));
        if (engine::MeshRenderer* r = d.renderer.get()) {
            r->material().SetFloat("_Alpha", fade);
            if (r->material().shader() == "Unlit")
                r->material().SetColor("_BaseColor", FireColor(0.3f + 0.7f * u));
        }
    }

    if (age >= duration)
        engine::Destroy(node());
}

}  // namespace game
