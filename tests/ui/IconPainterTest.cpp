// The drawn icons of controls that do different things look different: the camera turns, the
// piece's four rolls and the swipe strip's hint differ from each other in a good part of what
// they cover, and the directions of one kind still differ in their arrows; every icon has its
// name.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GuiRasterizer.h"
#include "platform/engine/Gui.h"
#include "ui/IconPainter.h"

namespace game {
namespace {

constexpr int kSize = 48;

// Coverage (alpha) of the icon drawn white in a kSize square.
std::vector<std::uint8_t> Coverage(Icon icon) {
    engine::Gui::BeginFrame();
    IconPainter::Draw(icon, {0, 0, kSize, kSize}, {1, 1, 1, 1});
    tools::GuiRasterizer raster(kSize, kSize);
    raster.Draw(engine::Gui::DrawOrder());
    engine::Gui::BeginFrame();
    const std::vector<std::uint8_t> rgba = raster.Rgba();
    std::vector<std::uint8_t> alpha;
    for (size_t i = 3; i < rgba.size(); i += 4)
        alpha.push_back(rgba[i]);
    return alpha;
}

TEST(IconPainterTest, TheControlsThatDoDifferentThingsHaveIconsOfTheirOwn) {
    const Icon icons[] = {Icon::CameraLeft, Icon::CameraRight, Icon::RollUp, Icon::RollDown,
                          Icon::RollLeft,   Icon::RollRight,   Icon::Swipe};
    const int kind[] = {0, 0, 1, 1, 1, 1, 2};
    std::vector<std::vector<std::uint8_t>> drawn;
    for (Icon icon : icons) {
        drawn.push_back(Coverage(icon));
        int covered = 0;
        for (std::uint8_t a : drawn.back())
            covered += a > 128;
        EXPECT_GT(covered, kSize * kSize / 10) << IconPainter::Name(icon);
    }
    for (size_t i = 0; i < drawn.size(); ++i)
        for (size_t j = i + 1; j < drawn.size(); ++j) {
            int differ = 0, either = 0;
            for (size_t k = 0; k < drawn[i].size(); ++k) {
                const bool a = drawn[i][k] > 128, b = drawn[j][k] > 128;
                differ += a != b;
                either += a || b;
            }
            // Of another kind: more than a fifth of what either covers; of the same kind (only
            // the arrow turns round): more than a twentieth.
            const int share = kind[i] == kind[j] ? 20 : 5;
            EXPECT_GT(differ * share, either)
                << IconPainter::Name(icons[i]) << " and " << IconPainter::Name(icons[j]) << ": "
                << differ << " of " << either;
        }
}

TEST(IconPainterTest, EveryIconHasItsName) {
    for (int i = 0; i <= static_cast<int>(Icon::Swipe); ++i) {
        const Icon icon = static_cast<Icon>(i);
        EXPECT_EQ(IconPainter::FromName(IconPainter::Name(icon)), icon) << i;
    }
    EXPECT_EQ(IconPainter::FromName("Spiral"), Icon::None);
}

}  // namespace
}  // namespace game
