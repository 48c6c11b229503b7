#include "core/CameraShake.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace game {
namespace {
// The shake outlives scene changes, not the run.
const engine::GlobalState kShake(engine::GlobalScope::Run, &CameraShake::ResetState);
}  // namespace

void CameraShake::Start() {
    // A shake still running from the previous scene would move this camera around that scene's
    // rest position; it ends here.
    elapsed = i_Duration;
    percentComplete = 1.0f;
    tr = node();
    isActive = PrefKeys::CameraShake.Get() != 0;
}

void CameraShake::Update() {
    if (elapsed >= i_Duration)
        return;
    elapsed += engine::Time::deltaTime();
    percentComplete = std::clamp(elapsed / i_Duration, 0.0f, 1.0f);
    const glm::vec3 o = engine::Random::InsideUnitSphere() * i_Power * (1.0f - percentComplete);
    glm::vec3 masked(0.0f);
    switch (i_Mode) {
        case ShakeMode::OnlyX:
            masked = {o.x, 0, 0};
            break;
        case ShakeMode::OnlyY:
            masked = {0, o.y, 0};
            break;
        case ShakeMode::OnlyZ:
            masked = {0, 0, o.z};
            break;
        case ShakeMode::XY:
            masked = {o.x, o.y, 0};
            break;
        case ShakeMode::XZ:
            masked = {o.x, 0, o.z};
            break;
        case ShakeMode::XYZ:
            masked = o;
            break;
    }
    if (engine::Node* n = tr.get())
        n->SetLocalPosition(originalPos + masked);
}

void CameraShake::Shake(float duration, float power, ShakeMode mode) {
    if (!isActive)
        return;
    // A shake of no length would change nothing but could freeze a running shake where it is.
    if (!(duration > 0.0f))
        return;
    if (percentComplete == 1.0f)
        if (engine::Node* n = tr.get())
            originalPos = n->localPosition();
    i_Mode = mode;
    elapsed = 0.0f;
    i_Duration = duration;
    i_Power = power;
}

void CameraShake::ResetState() {
    tr.reset();
    elapsed = i_Duration = i_Power = percentComplete = 0.0f;
    i_Mode = ShakeMode::OnlyX;
    originalPos = glm::vec3(0.0f);
    isActive = true;
}

}  // namespace game
