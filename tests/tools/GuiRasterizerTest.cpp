// The CPU drawing of overlay commands behind the exported desktop icons, and the game's picture.

#include "GuiRasterizer.h"

#include <gtest/gtest.h>

#include "platform/engine/Gui.h"
#include "ui/IconPainter.h"

namespace {

using engine::Gui;
using tools::GuiRasterizer;

// Draws what `paint` records into a size × size image and returns its RGBA bytes.
template <typename Paint>
std::vector<std::uint8_t> Render(int size, Paint paint) {
    Gui::BeginFrame();
    paint();
    GuiRasterizer raster(size, size);
    raster.Draw(Gui::DrawOrder());
    Gui::BeginFrame();
    return raster.Rgba();
}

struct Pixel {
    int r, g, b, a;
};
Pixel At(const std::vector<std::uint8_t>& rgba, int size, int x, int y) {
    size_t i = (static_cast<size_t>(y) * size + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST(GuiRasterizerTest, FillsShapesWithAntialiasedEdges) {
    const glm::vec4 red{1, 0, 0, 1};
    // A rect from 2 to 6.5: whole pixels inside, half covered on its right edge.
    auto rect = Render(8, [&] { Gui::DrawRect({2, 2, 4.5f, 4}, red); });
    EXPECT_EQ(At(rect, 8, 1, 3).a, 0);
    EXPECT_EQ(At(rect, 8, 2, 3).a, 255);
    EXPECT_NEAR(At(rect, 8, 6, 3).a, 128, 2);
    EXPECT_EQ(At(rect, 8, 6, 3).r, 255);  // straight colour, not darkened by the coverage
    EXPECT_EQ(At(rect, 8, 3, 6).a, 0);

    // Triangles of either winding cover the same pixels.
    auto cw = Render(16, [&] { Gui::DrawTriangle({1, 1}, {15, 1}, {1, 15}, red); });
    auto ccw = Render(16, [&] { Gui::DrawTriangle({1, 1}, {1, 15}, {15, 1}, red); });
    EXPECT_EQ(cw, ccw);
    EXPECT_EQ(At(cw, 16, 3, 3).a, 255);
    EXPECT_EQ(At(cw, 16, 13, 13).a, 0);

    // An outlined circle is hollow; a filled one is not.
    auto ring = Render(32, [&] { Gui::DrawCircle({16, 16}, 10, red, false, 2); });
    EXPECT_EQ(At(ring, 32, 16, 16).a, 0);
    EXPECT_EQ(At(ring, 32, 26, 16).a, 255);
    auto disc = Render(32, [&] { Gui::DrawCircle({16, 16}, 10, red); });
    EXPECT_EQ(At(disc, 32, 16, 16).a, 255);

    // A thick line covers its width about the segment, and nothing past its ends.
    auto line = Render(16, [&] { Gui::DrawLine({2, 8}, {14, 8}, red, 4); });
    EXPECT_EQ(At(line, 16, 8, 6).a, 255);
    EXPECT_EQ(At(line, 16, 8, 10).a, 0);
    EXPECT_EQ(At(line, 16, 1, 8).a, 0);
}

TEST(GuiRasterizerTest, BlendsInOrderAndKeepsToClips) {
    auto image = Render(8, [] {
        Gui::DrawRect({0, 0, 8, 8}, {0, 0, 1, 1});
        Gui::PushClip({0, 0, 4, 8});
        Gui::DrawRect({0, 0, 8, 8}, {1, 1, 1, 0.5f});
        Gui::PopClip();
    });
    const Pixel left = At(image, 8, 1, 1), right = At(image, 8, 6, 1);
    EXPECT_EQ(left.a, 255);
    EXPECT_NEAR(left.r, 128, 1);
    EXPECT_EQ(left.b, 255);
    EXPECT_EQ(right.r, 0);
    EXPECT_EQ(right.b, 255);
}

TEST(GuiRasterizerTest, TheGamesPictureFillsARoundedTile) {
    const int size = 64;
    auto logo = Render(size, [] {
        game::IconPainter::Draw(game::Icon::Logo, {0, 0, 64, 64}, {1, 1, 1, 1});
    });
    // Transparent corners and margin, an opaque picture with colour in it.
    EXPECT_EQ(At(logo, size, 0, 0).a, 0);
    EXPECT_EQ(At(logo, size, size - 1, size - 1).a, 0);
    EXPECT_EQ(At(logo, size, size / 2, 0).a, 0);
    int opaque = 0, coloured = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Pixel p = At(logo, size, x, y);
            opaque += p.a == 255;
            coloured += std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
        }
    EXPECT_GT(opaque, size * size * 8 / 10);
    EXPECT_GT(coloured, size * size / 4);
    EXPECT_STREQ(game::IconPainter::Name(game::Icon::Logo), "Logo");
    EXPECT_EQ(game::IconPainter::FromName("Logo"), game::Icon::Logo);
}

}  // namespace
