#pragma once
// A text widget: UTF-8 text (Latin and Cyrillic) in its rectangle, with font size (canvas
// units), colour, bold, horizontal and vertical alignment, wrapping at the rectangle's width,
// the rich-text subset of RichText, and an optional best fit that shrinks the font until the
// text fits its rectangle.

#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }

    float fontSize = 40.0f;
    bool bold = false;
    TextAlign align = TextAlign::Center;
    VerticalAlign valign = VerticalAlign::Middle;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1.0f;
    bool bestFit = false;
    float minFontSize = 12.0f;
    // A short label of an icon or a figure (a button's title under its icon, "Next"), which a
    // screen's rules may let be smaller than running text.
    bool caption = false;

    const std::string& text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }

    // The styled runs of the current text (rich text parsed when enabled).
    std::vector<TextRun> Runs() const;
    // Size in canvas units of the text on one line per '\n' (no wrapping).
    glm::vec2 PreferredSize() const;
    // Pieces as drawn this frame (for tests and for widgets placed next to the text), relative
    // to the rectangle's top-left corner in pixels.
    std::vector<PlacedText> LayoutIn(const UiVisit& v) const;

    void Draw(const UiVisit& v) override;

  private:
    std::string text_;
};

}  // namespace engine
