#include "core/ShadowColor.h"

#include "core/LevelSetting.h"
#include "core/SceneBinder.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"

namespace game {

ColorGradient ShadowColor::DefaultSpectrum() {
    // Low marks cool and calm, high marks warm: the higher the stack, the hotter the shadow.
    return ColorGradient({{0.0f, {0.30f, 0.85f, 1.00f, 0.70f}},
                          {0.45f, {0.45f, 1.00f, 0.55f, 0.70f}},
                          {0.75f, {1.00f, 0.85f, 0.30f, 0.75f}},
                          {1.0f, {1.00f, 0.50f, 0.15f, 0.80f}}});
}

void ShadowColor::AutoColor(bool beGameOver) {
    auto* sprite = GetComponent<engine::MeshRenderer>();
    if (!sprite)
        return;
    if (beGameOver) {
        sprite->material().SetColor("_BaseColor", deadColor);
        return;
    }
    SceneBinder* binder = SceneBinder::instance();
    const LevelSetting* setting = binder ? binder->levelSetting() : nullptr;
    const float Y = setting ? static_cast<float>(setting->FieldSize().y) : 1.0f;
    sprite->material().SetColor("_BaseColor",
                                colorSpectrum.Evaluate((node()->position().y + 0.4f) / Y));
}

}  // namespace game
