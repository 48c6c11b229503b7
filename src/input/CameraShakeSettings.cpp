/*
 * Keeps the settings toggle, the running shake flag and the stored choice in step: Start fills the
 * toggle from storage, and ValueChanged copies the toggle to the other two.
 */
#include "input/CameraShakeSettings.h"

#include "core/CameraShake.h"
#include "core/PrefKeys.h"
#include "platform/ui/Toggle.h"

namespace game {

void CameraShakeSettings::Start() {
    if (!toggle)
        toggle = GetComponent<engine::Toggle>();
    if (toggle)
        toggle->SetIsOnWithoutNotify(PrefKeys::CameraShake.Get() != 0);
}

void CameraShakeSettings::ValueChanged() {
    if (!toggle)
        return;
    const bool on = toggle->isOn();
    CameraShake::isActive = on;
    PrefKeys::CameraShake.Set(on ? 1 : 0);
}

}  // namespace game
