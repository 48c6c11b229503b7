#pragma once
// A pulsing lamp: every fixed step the phase grows by 0.05 and the lamp's intensity becomes
// |cos(phase)|. The lamp is the node's light; a node without a light glows instead: the pulse
// scales the emission colour ("_EmissionColor") of its renderer's material, so lamps need no
// light of their own (the renderer has one directional light).

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace game {

class Blinking : public engine::Component {
  public:
    engine::Ref<engine::Light> lamp;
    // The running phase (radians).
    float intensity = 0.0f;

    static constexpr float kPhaseStep = 0.05f;
    static constexpr const char* kEmission = "_EmissionColor";

    void Start() override;
    void FixedUpdate() override;

    // The glow colour at full intensity (the material's emission when the lamp starts, or its
    // base colour when it has no emission).
    const glm::vec4& glowColor() const { return glowColor_; }

  private:
    engine::Ref<engine::MeshRenderer> glow_;
    glm::vec4 glowColor_{1.0f};
};

}  // namespace game
