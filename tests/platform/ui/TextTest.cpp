// The rich-text subset, and line breaking of Latin and Cyrillic text.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/engine/Gui.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

namespace {

using engine::RichText;
using engine::TextRun;

// Follows text from markup to placed pieces, without a renderer. RichText turns a tagged string
// into styled runs, TextLayout breaks runs into positioned pieces for a box, and the Text widget
// lays out its own string, shrinking the font when asked. The layout tests first clear the shared
// measuring function, so widths follow a fixed estimate per character and the expected numbers can
// be worked out by hand.
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGold{1, 204 / 255.0f, 0, 1};

TextRun Styled(std::string text, bool bold = false, std::optional<glm::vec4> color = std::nullopt,
               std::optional<float> size = std::nullopt) {
    return {std::move(text), bold, color, size};
}

TEST(RichTextTest, ParsesTheSubsetAndKeepsEverythingElseLiteral) {
    struct Case {
        const char* input;
        // Empty input must give an empty list, not one run with empty text. A rejected tag does
        // not split the text either: it stays in the run around it.
        std::vector<TextRun> runs;
    };
    const Case cases[] = {
        {"plain", {Styled("plain")}},
        {"a <b>bold</b> word", {Styled("a "), Styled("bold", true), Styled(" word")}},
        {"<color=#FF0000>red</color>", {Styled("red", false, kRed)}},
        {"<color=#ffcc00ff>gold</color>", {Styled("gold", false, kGold)}},
        {"<color=red>x</color>", {Styled("x", false, kRed)}},
        {"<size=60>big</size>!", {Styled("big", false, std::nullopt, 60.0f), Styled("!")}},
        // Nesting: the inner colour wins and bold carries through.
        {"<b><color=#FF0000>A</color>B</b>", {Styled("A", true, kRed), Styled("B", true)}},
        // Tags left open run to the end.
        {"<b>open", {Styled("open", true)}},
        // Not tags of the subset: shown as written.
        {"1 < 2 > 0", {Styled("1 < 2 > 0")}},
        {"<i>x</i>", {Styled("<i>x</i>")}},
        {"<color=#GG0000>x</color>", {Styled("<color=#GG0000>x</color>")}},
        {"<size=-3>x", {Styled("<size=-3>x")}},
        {"</b>x", {Styled("</b>x")}},
        {"<b", {Styled("<b")}},
        // Cyrillic passes through untouched.
        {"<b>Рекорд</b>: 120", {Styled("Рекорд", true), Styled(": 120")}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(RichText::Parse(c.input), c.runs);
    }
    EXPECT_EQ(RichText::Strip("<b>Go</b> <size=20>now</size>"), "Go now");
}

TEST(TextLayoutTest, BreaksAtSpacesThenInsideWordsTooLongForTheBox) {
    // The estimate without a renderer: 0.56 × size per character, Cyrillic letters count once.
    engine::Gui::SetMeasure(nullptr);
    engine::TextStyle style;
    style.fontSize = 40.0f;  // 22.4 px per character
    style.align = engine::TextAlign::Center;
    style.valign = engine::VerticalAlign::Top;

    glm::vec2 block;
    auto placed =
        engine::TextLayout::Layout(RichText::Plain("Привет мир"), style, {200, 400}, 1, &block);
    // Ten characters take 224 px, more than the 200 available, so the line breaks at the space,
    // which then belongs to neither piece.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].text, "Привет");
    EXPECT_EQ(placed[1].text, "мир");
    EXPECT_NEAR(placed[0].x, (200 - 6 * 22.4f) / 2, 0.01f);
    EXPECT_GT(placed[1].y, placed[0].y);
    EXPECT_NEAR(block.y, 2 * engine::TextLayout::LineHeight(40, 1), 0.01f);

    // One long word: broken between characters, never wider than the box, nothing lost.
    placed =
        engine::TextLayout::Layout(RichText::Plain("Достопримечательность"), style, {200, 400});
    std::string joined;
    for (const auto& p : placed) {
        EXPECT_LE(p.width, 200.0f);
        joined += p.text;
    }
    // Eight characters take 179.2 px and a ninth would reach 201.6, so the 21 letters fall into
    // lines of 8, 8 and 5.
    EXPECT_EQ(placed.size(), 3u);
    EXPECT_EQ(joined, "Достопримечательность");

    // A forced break and styled runs sharing a line.
    placed = engine::TextLayout::Layout(RichText::Parse("a\n<b>b</b> c"), style, {1000, 400});
    // A piece ends at a line break or a change of style, so two lines give three pieces. The space
    // before c is kept because it stands inside a line.
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_EQ(placed[1].text, "b");
    EXPECT_TRUE(placed[1].bold);
    EXPECT_EQ(placed[2].text, " c");
    EXPECT_FLOAT_EQ(placed[1].y, placed[2].y);
    EXPECT_GT(placed[1].y, placed[0].y);
}

}  // namespace

namespace {

TEST(TextWidgetTest, BestFitShrinksUntilTheTextFitsAndBadSizesDrawNothing) {
    engine::Gui::SetMeasure(nullptr);
    engine::Text t;
    t.SetText("Новый рекорд!");
    t.fontSize = 80.0f;
    engine::UiVisit v;
    v.screen = {0, 0, 300, 60};
    // Far right and bottom edges of the pieces; they compare directly with the box size because
    // the box starts at 0, 0.
    auto extent = [](const std::vector<engine::PlacedText>& placed) {
        float w = 0, h = 0;
        for (const auto& p : placed) {
            w = std::max(w, p.x + p.width);
            h = std::max(h, p.y + p.height);
        }
        return glm::vec2(w, h);
    };
    // Thirteen characters at 44.8 px are about 582 px in a box 300 wide.
    EXPECT_GT(extent(t.LayoutIn(v)).y, 60.0f);  // wraps and overflows at 80

    t.bestFit = true;
    t.minFontSize = 10.0f;
    auto fitted = t.LayoutIn(v);
    ASSERT_FALSE(fitted.empty());
    EXPECT_LT(fitted[0].fontSize, 80.0f);
    EXPECT_LE(extent(fitted).x, 300.5f);
    EXPECT_LE(extent(fitted).y, 60.5f);

    // A NaN minimum still has to leave text on screen, while a NaN font size must place nothing,
    // even with best fit on.
    t.minFontSize = NAN;
    EXPECT_FALSE(t.LayoutIn(v).empty());
    t.fontSize = NAN;
    EXPECT_TRUE(t.LayoutIn(v).empty());
}

}  // namespace
