#pragma once
// The rich-text subset of text widgets: <b>…</b>, <color=#RRGGBB>…</color> (also #RRGGBBAA
// and a few names), <size=N>…</size> (N in canvas units). Tags nest; a closing tag ends the
// latest open tag of its kind; tags still open at the end run to the end. Anything that is
// not a well-formed tag of the subset (unknown names, bad values, a closing tag with nothing
// open) is kept as literal text, so a stray '<' in a translation is shown, never lost.

#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    bool bold = false;
    std::optional<glm::vec4> color;  // set by a <color> tag; otherwise the widget's colour
    std::optional<float> size;       // set by a <size> tag; otherwise the widget's font size

    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText {
  public:
    // Splits `text` into runs of one style each; adjacent runs always differ in style.
    static std::vector<TextRun> Parse(std::string_view text);
    // A single run holding the text as it is.
    static std::vector<TextRun> Plain(std::string_view text);
    // The text without the recognised tags.
    static std::string Strip(std::string_view text);
    // "#RRGGBB", "#RRGGBBAA", "#RGB" or a colour name ("red", "white", ...).
    static std::optional<glm::vec4> ParseColor(std::string_view value);
};

}  // namespace engine
