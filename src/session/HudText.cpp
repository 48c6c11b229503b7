/*
 * Draws one line of text, measured at its scaled size so that the anchored point can be its left
 * edge, middle or right edge.
 */
#include "session/HudText.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Node.h"

namespace game {

float HudText::Scale() {
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    // The smaller ratio wins, so the reference layout fits both ways: 1080 x 2400 gives min(1,
    // 1.25) = 1.
    return std::min(w / 1080.0f, h / 1920.0f);
}

void HudText::OnGui() {
    if (text.empty())
        return;
    const float s = Scale();
    const float w = static_cast<float>(engine::Input::screenWidth());
    const float h = static_cast<float>(engine::Input::screenHeight());
    const float size = fontSize * s;
    const glm::vec2 m = engine::Gui::MeasureText(text, size, bold);
    float x = anchor.x * w + offset.x * s;
    const float y = anchor.y * h + offset.y * s;
    if (align == engine::TextAlign::Center)
        x -= m.x * 0.5f;
    else if (align == engine::TextAlign::Right)
        x -= m.x;
    engine::Gui::SetDepth(depth);
    // x already holds the alignment, so the text is drawn from the left of its measured box.
    engine::Gui::DrawText({x, y, m.x, m.y}, text, size, color, engine::TextAlign::Left, bold);
    engine::Gui::SetDepth(0);
}

}  // namespace game
