/*
 * Animates a lit bomb from the clock alone: one fast flicker drives the size and colour of both
 * spark sprites, and a slower beat drives the body's emission. Start must read the original
 * emission before Update begins to overwrite it.
 */
#include "core/BombFuse.h"

#include <cmath>
#include <glm/common.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

void BombFuse::Start() {
    if (!engine::Application::FramesDrawn()) {
        SetEnabled(false);
        return;
    }
    if (body)
        glow_ = glm::vec3(body->material().GetColor("_EmissionColor"));
}

void BombFuse::Update() {
    const float t = engine::Time::time();
    // Two fast waves out of step: a flicker that never repeats in a way the eye catches.
    const float flicker = 0.5f + 0.3f * std::sin(t * 37.0f) + 0.2f * std::sin(t * 23.0f + 1.7f);
    // The flicker stays within 0 to 1, since the two waves add at most 0.3 + 0.2 around 0.5; the
    // core's scale thus runs from 0.13 to 0.22.
    if (sparkCore) {
        sparkCore->node()->SetLocalScale(glm::vec3(0.13f + 0.09f * flicker));
        sparkCore->color = glm::mix(glm::vec4(1.0f, 0.62f, 0.18f, 1.0f),
                                    glm::vec4(1.0f, 0.98f, 0.80f, 1.0f), flicker);
    }
    if (sparkHalo) {
        sparkHalo->node()->SetLocalScale(glm::vec3(0.28f + 0.14f * flicker));
        sparkHalo->color.a = 0.25f + 0.3f * flicker;
    }
    if (body) {
        // About 1.4 beats a second, taking the emission between 0.06 and 0.40 of the stored glow.
        const float beat = 0.5f + 0.5f * std::sin(t * 8.8f);
        body->material().SetColor("_EmissionColor",
                                  glm::vec4(glow_ * (0.06f + 0.34f * beat), 1.0f));
    }
}

}  // namespace game
