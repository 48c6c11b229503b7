/*
 * Ages a text each frame and draws it from that age: size, opacity and height are computed anew
 * from age and lifetime, so nothing else is carried from frame to frame.
 */
#include "core/FloatingText.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace game {

void FloatingText::Update() {
    age += engine::Time::deltaTime();
    if (age >= lifetime)
        engine::Destroy(node());
}

void FloatingText::OnGui() {
    if (text.empty() || age >= lifetime)
        return;
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    // The smaller ratio keeps the reference layout within the screen: 1080 by 2400 gives min(1,
    // 1.25) = 1.
    const float scale = std::min(w / 1080.0f, h / 1920.0f);
    const float t = std::clamp(age / lifetime, 0.0f, 1.0f);
    // Pops in larger, settles, rises and fades out over the last 40 %.
    const float pop = 1.0f + 0.35f * std::max(0.0f, 1.0f - age / 0.15f);
    // Opaque after 0.08 s; with a lifetime of 1.4 s, an age of 1.12 s gives t = 0.8 and alpha 0.5.
    const float alpha = std::min(std::min(1.0f, age / 0.08f), std::min(1.0f, (1.0f - t) / 0.4f));
    const glm::vec3 offset = node()->localPosition();
    const float size = fontSize * scale * pop;
    const float cx = w * 0.5f + offset.x * scale;
    // Screen y grows downward, so rising and a positive offset are subtracted.
    const float cy = h * 0.36f - (rise * t + offset.y) * scale;
    const engine::GuiRect rect{cx - w * 0.5f, cy - size * 0.6f, w, size * 1.2f};
    engine::GuiRect shadow = rect;
    shadow.x += 4.0f * scale;
    shadow.y += 5.0f * scale;
    // The shadow is drawn first so that the text covers it.
    engine::Gui::DrawText(shadow, text, size, glm::vec4(0.08f, 0.1f, 0.2f, 0.6f * alpha),
                          engine::TextAlign::Center, true);
    engine::Gui::DrawText(rect, text, size, glm::vec4(glm::vec3(color), color.a * alpha),
                          engine::TextAlign::Center, true);
}

}  // namespace game
