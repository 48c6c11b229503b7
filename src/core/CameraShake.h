#pragma once
// Jolts its node (normally the camera, never the node MainCamera moves) with a strength that
// fades to nothing. The state is class-wide: one shake runs at a time for the whole program.

#include <cstdint>
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

enum class ShakeMode : std::int32_t { OnlyX = 0, OnlyY = 1, OnlyZ = 2, XY = 3, XZ = 4, XYZ = 5 };

class CameraShake : public engine::Component {
  public:
    // Takes its node, and the "CameraShake" preference (default 1) as the on/off switch.
    void Start() override;
    // One step of the running shake (pause does not stop it).
    void Update() override;

    static void Shake(float duration, float power) { Shake(duration, power, ShakeMode::XYZ); }
    // Starts a shake; does nothing when shaking is switched off. A shake that starts while
    // another runs keeps the first one's rest position.
    static void Shake(float duration, float power, ShakeMode mode);

    static inline engine::Ref<engine::Node> tr;
    static inline float elapsed = 0.0f;
    static inline float i_Duration = 0.0f;
    static inline float i_Power = 0.0f;
    static inline float percentComplete = 0.0f;
    static inline ShakeMode i_Mode = ShakeMode::OnlyX;
    static inline glm::vec3 originalPos{0.0f};
    static inline bool isActive = true;

    // Back to the state at program start (a new run).
    static void ResetState();
};

}  // namespace game
