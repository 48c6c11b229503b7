#pragma once
// The camera-shake switch of the settings panel: shows the stored choice ("CameraShake",
// default on) and, when flipped, switches shaking on or off for the running level at once and
// stores it for later levels.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class CameraShakeSettings : public engine::Component {
  public:
    // Takes the toggle of its node and shows the stored choice without firing the handler.
    void Start() override;
    // The toggle's change handler.
    void ValueChanged();

    engine::Ref<engine::Toggle> toggle;
};

}  // namespace game
