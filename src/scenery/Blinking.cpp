/*
 * Start picks one target, the light or else the renderer's material, and FixedUpdate drives it
 * from the running phase.
 */
#include "scenery/Blinking.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

namespace game {

void Blinking::Start() {
    lamp = GetComponent<engine::Light>();
    if (lamp)
        return;
    glow_ = GetComponent<engine::MeshRenderer>();
    if (!glow_) {
        engine::Log::Warning("Blinking on '{}' has neither a light nor a renderer to pulse",
                             node()->name());
        return;
    }
    engine::Material& m = glow_->material();
    // Read once, before the first pulse overwrites the emission; reading it later would take an
    // already dimmed colour.
    glowColor_ = m.HasColor(kEmission) ? m.GetColor(kEmission) : m.GetColor("_BaseColor");
}

void Blinking::FixedUpdate() {
    intensity += kPhaseStep;
    // One pulse lasts pi / 0.05, about 63 steps.
    const float level = std::fabs(std::cos(intensity));
    if (lamp) {
        lamp->intensity = level;
    } else if (glow_) {
        glow_->material().SetColor(kEmission, glm::vec4(glm::vec3(glowColor_) * level, 1.0f));
    }
}

}  // namespace game
