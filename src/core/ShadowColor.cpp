/*
 * Turns a landing mark's height into a colour and puts it on whichever renderer the node has.
 * AutoColor writes and color reads in the same order, sprite before mesh, so color returns what
 * AutoColor last set. A node with neither renderer stays unchanged and reads as white.
 */
#include "core/ShadowColor.h"

#include "core/LevelSetting.h"
#include "core/SceneBinder.h"
#include "platform/engine/Node.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

ColorGradient ShadowColor::DefaultSpectrum() {
    // Low marks cool and calm, high marks warm: the higher the stack, the hotter the shadow.
    return ColorGradient({{0.0f, {0.30f, 0.85f, 1.00f, 0.70f}},
                          {0.45f, {0.45f, 1.00f, 0.55f, 0.70f}},
                          {0.75f, {1.00f, 0.85f, 0.30f, 0.75f}},
                          {1.0f, {1.00f, 0.50f, 0.15f, 0.80f}}});
}

void ShadowColor::AutoColor(bool beGameOver) {
    glm::vec4 c = deadColor;
    if (!beGameOver) {
        SceneBinder* binder = SceneBinder::instance();
        const LevelSetting* setting = binder ? binder->levelSetting() : nullptr;
        // Without a level setting the divisor is 1, which avoids dividing by zero but leaves the
        // height unscaled.
        const float Y = setting ? static_cast<float>(setting->FieldSize().y) : 1.0f;
        // In a well 10 layers high, a mark at y = 4.1 gives (4.1 + 0.4) / 10 = 0.45, the green key
        // of the default spectrum.
        c = colorSpectrum.Evaluate((node()->position().y + 0.4f) / Y);
    }
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        sprite->color = c;
    else if (auto* mesh = GetComponent<engine::MeshRenderer>())
        mesh->material().SetColor("_BaseColor", c);
}

glm::vec4 ShadowColor::color() const {
    if (auto* sprite = GetComponent<engine::SpriteRenderer>())
        return sprite->color;
    if (auto* mesh = GetComponent<engine::MeshRenderer>())
        return mesh->material().GetColor("_BaseColor");
    return glm::vec4(1.0f);
}

}  // namespace game
