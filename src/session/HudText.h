#pragma once
// A line of text on the overlay, placed by anchor and offset in a portrait reference layout
// (1080 x 1920) that scales with the screen. Drawn while the component is enabled and its node
// is active.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Gui.h"

namespace game {

class HudText : public engine::Component {
  public:
    HudText() = default;
    HudText(std::string text, float fontSize, glm::vec2 anchor, glm::vec2 offset,
            engine::TextAlign align = engine::TextAlign::Center)
        : text(std::move(text)), fontSize(fontSize), anchor(anchor), offset(offset), align(align) {}

    void OnGui() override;

    std::string text;
    float fontSize = 48.0f;        // reference pixels
    glm::vec2 anchor{0.5f, 0.0f};  // fraction of the screen, origin top left
    glm::vec2 offset{0.0f, 0.0f};  // reference pixels from the anchor
    engine::TextAlign align = engine::TextAlign::Center;
    glm::vec4 color{1.0f};
    bool bold = true;
    int depth = 0;

    // Screen pixels per reference pixel for the current screen.
    static float Scale();
};

}  // namespace game
