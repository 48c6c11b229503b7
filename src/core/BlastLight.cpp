#include "core/BlastLight.h"

#include <algorithm>

#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace game {
namespace {
// The colour the ambient light gains at a flash's peak, per unit of strength: fire is warm.
constexpr glm::vec4 kWarmth{0.45f, 0.3f, 0.12f, 0.0f};
}  // namespace

BlastLight* BlastLight::Flash(float strength, float duration) {
    auto* light = engine::FindObjectOfType<engine::Light>();
    if (!light || !(duration > 0.0f))
        return nullptr;
    auto* flash = light->GetComponent<BlastLight>();
    if (!flash) {
        flash = light->node()->AddComponent<BlastLight>();
        flash->light_ = light;
        flash->restIntensity_ = light->intensity;
        if (auto* settings = engine::FindObjectOfType<engine::RenderSettings>()) {
            flash->settings_ = settings;
            flash->restAmbient_ = settings->ambient;
        }
    }
    // A running flash goes on from what is left of it, if that is brighter than the new one.
    const float left =
        flash->duration > 0.0f ? 1.0f - std::min(flash->age / flash->duration, 1.0f) : 0.0f;
    flash->strength = std::max(strength, flash->strength * left * left);
    flash->duration = duration;
    flash->age = 0.0f;
    flash->Apply();
    return flash;
}

void BlastLight::Update() {
    age += engine::Time::deltaTime();
    Apply();
}

void BlastLight::Apply() {
    const float t = std::clamp(age / duration, 0.0f, 1.0f);
    // Bright at once, then a quick fall that slows: a flash, not a fade-in.
    const float k = strength * (1.0f - t) * (1.0f - t);
    if (engine::Light* l = light_.get())
        l->intensity = restIntensity_ * (1.0f + k);
    if (engine::RenderSettings* s = settings_.get())
        s->ambient = restAmbient_ + kWarmth * k;
    if (t >= 1.0f)
        engine::Destroy(this);
}

}  // namespace game
