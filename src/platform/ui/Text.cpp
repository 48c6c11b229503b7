/*
 * Turns the widget's string into runs, has TextLayout place them, and draws the placed pieces.
 * LayoutIn works in screen pixels, so both the font size and the sizes set by tags are multiplied
 * by the visit's pixel scale. With best fit it repeats the layout at smaller sizes until the block
 * fits or the smallest size is reached.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<TextRun> Text::Runs() const {
    return richText ? RichText::Parse(text_) : RichText::Plain(text_);
}

glm::vec2 Text::PreferredSize() const {
    TextStyle st;
    st.fontSize = fontSize;
    st.bold = bold;
    st.wrap = false;
    st.lineSpacing = lineSpacing;
    glm::vec2 size{0.0f};
    // Scale 1 keeps the result in canvas units. With wrapping off, the empty box affects only
    // positions, which are thrown away here.
    TextLayout::Layout(Runs(), st, {0.0f, 0.0f}, 1.0f, &size);
    return size;
}

std::vector<PlacedText> Text::LayoutIn(const UiVisit& v) const {
    float px = v.pixelScale();
    TextStyle st;
    st.bold = bold;
    st.color = DrawColor(v);
    st.align = align;
    st.valign = valign;
    st.wrap = wrap;
    st.lineSpacing = lineSpacing;
    glm::vec2 box = v.screen.size();
    std::vector<TextRun> runs = Runs();
    // A bad size from data draws nothing rather than looping or reaching the font code.
    if (!std::isfinite(fontSize) || fontSize <= 0.0f || !std::isfinite(px) || px <= 0.0f)
        return {};
    const float smallest =
        std::isfinite(minFontSize) ? std::clamp(minFontSize, 1.0f, fontSize) : fontSize;
    float size = fontSize;
    float scale = 1.0f;
    while (true) {
        st.fontSize = size * px;
        glm::vec2 block;
        auto placed = TextLayout::Layout(runs, st, box, px * scale, &block);
        bool fits = block.x <= box.x + 0.5f && block.y <= box.y + 0.5f;
        if (!bestFit || fits || size <= smallest)
            return placed;
        // Shrink every size, including <size> runs, by the same factor.
        float next = std::max(smallest, size - std::max(1.0f, size * 0.08f));
        // From size 40 the step is 3.2, giving 36.8 and a scale of 0.92, so a tagged size of 50
        // becomes 46. Steps of at least 1 make sure the loop ends.
        scale *= next / size;
        size = next;
    }
}

void Text::Draw(const UiVisit& v) {
    if (text_.empty() || DrawColor(v).a <= 0.0f)
        return;
    GuiRect r = v.gui();
    for (const PlacedText& p : LayoutIn(v)) {
        if (p.text.find_first_not_of(" \t") == std::string::npos || p.color.a <= 0.0f)
            continue;
        // Alignment and wrapping are already settled in the piece's position, so it is drawn
        // left-aligned and unwrapped.
        Gui::DrawText({r.x + p.x, r.y + p.y, p.width, p.height}, p.text, p.fontSize, p.color,
                      TextAlign::Left, p.bold, false);
    }
}

}  // namespace engine
