#pragma once
// A blast's flash on the scene's light: the sun and the ambient light brighten, warm, and fade
// back over a moment. It sits on the light's node while a flash runs and puts the light back as
// it found it when the flash is over, then removes itself; a blast during a flash renews it
// around the same resting light.

#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class BlastLight : public engine::Component {
  public:
    // Starts a flash of `strength` (1: the light twice as bright at its peak) lasting `duration`
    // seconds on the loaded scene's light, or renews the one running; nothing without a light.
    static BlastLight* Flash(float strength, float duration);

    void Update() override;

    float strength = 0.0f;
    float duration = 0.0f;
    float age = 0.0f;

  private:
    void Apply();

    engine::Ref<engine::Light> light_;
    engine::Ref<engine::RenderSettings> settings_;
    float restIntensity_ = 1.0f;
    glm::vec4 restAmbient_{0.0f};
};

}  // namespace game
