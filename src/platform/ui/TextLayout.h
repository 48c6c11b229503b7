#pragma once
// Lays styled runs out in a box, in pixels: lines break at '\n' and, when wrapping, at spaces
// (a word wider than the box breaks between characters). Each line is aligned horizontally;
// the block of lines vertically. Widths come from Gui::MeasureText, so the renderer's font
// metrics decide where lines break.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/engine/Gui.h"
#include "platform/ui/RichText.h"

namespace engine {

enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 40.0f;  // pixels
    bool bold = false;
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Center;
    VerticalAlign valign = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

// One piece of text of one style, placed relative to the box's top-left corner (y down).
struct PlacedText {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0;
    float fontSize = 0;
    bool bold = false;
    glm::vec4 color{1.0f};
};

class TextLayout {
  public:
    // Runs' <size> values are scaled by `sizeScale` to pixels. `blockSize` receives the width
    // of the widest line and the total height of the lines.
    static std::vector<PlacedText> Layout(const std::vector<TextRun>& runs, const TextStyle& style,
                                          glm::vec2 box, float sizeScale = 1.0f,
                                          glm::vec2* blockSize = nullptr);
    // Height of a line whose largest font is `fontSize`.
    static float LineHeight(float fontSize, float lineSpacing) {
        return fontSize * 1.2f * lineSpacing;
    }
};

}  // namespace engine
