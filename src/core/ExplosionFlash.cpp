/*
 * Collects the child nodes named "Spark" once at the start, then each frame swells and fades the
 * "Core" node and moves the sparks, until the age reaches the duration and the whole node is
 * destroyed.
 */
#include "core/ExplosionFlash.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void ExplosionFlash::Start() {
    for (engine::Node* child : node()->children())
        if (child->name() == "Spark") {
            glm::vec3 dir = engine::Random::InsideUnitSphere();
            // Makes the upward part at least 0.3, so after the factor 9 each spark starts rising
            // at 2.7 units per second or more.
            dir.y = std::abs(dir.y) + 0.3f;
            sparks_.push_back({child, dir * 9.0f});
        }
}

void ExplosionFlash::Update() {
    const float dt = engine::Time::deltaTime();
    age += dt;
    const float t = std::clamp(age / duration, 0.0f, 1.0f);
    if (engine::Node* core = node()->Find("Core")) {
        core->SetLocalScale(glm::vec3(0.6f + 2.6f * t));
        if (auto* r = core->GetComponent<engine::MeshRenderer>()) {
            glm::vec4 c = r->material().GetColor("_BaseColor");
            c.a = 1.0f - t;
            r->material().SetColor("_BaseColor", c);
        }
    }
    for (Spark& s : sparks_) {
        // A spark's node can be gone before the flash ends.
        if (!s.node)
            continue;
        s.velocity.y -= 15.0f * dt;
        s.node->Translate(s.velocity * dt);
        s.node->SetLocalScale(glm::vec3(0.25f * (1.0f - t)));
    }
    if (age >= duration)
        engine::Destroy(node());
}

}  // namespace game
