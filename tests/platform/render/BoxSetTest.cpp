// Sets of screen boxes that stay apart: what they cover, and what of a box lies outside them.
#include "platform/render/BoxSet.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// x and y are the first corner, z and w the one just past the end: 100 pixels wide, 80 high.
const ScreenBox kScreen{0, 0, 100, 80};

// The far edges are left out, so pixel x = 10 belongs to {10, 0, 20, 10} and not to its neighbour
// {0, 0, 10, 10}.
bool Covered(const std::vector<ScreenBox>& boxes, int x, int y) {
    for (const ScreenBox& b : boxes)
        if (x >= b.x && x < b.z && y >= b.y && y < b.w)
            return true;
    return false;
}

bool Apart(const std::vector<ScreenBox>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (BoxSet::Meet(boxes[i], boxes[j]))
                return false;
    return true;
}

struct Case {
    const char* what;
    std::vector<ScreenBox> added;
};
// In the chain, the third box meets both others; the box around it and the first, {0, 0, 35, 10},
// still meets the second.
const Case kCases[] = {
    {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}},
    {"a chain that merges in steps", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 5, 35, 8}}},
    {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}},
    {"inside another", {{0, 0, 50, 50}, {10, 10, 20, 20}}},
    {"off the screen and empty", {{-20, -20, 5, 5}, {90, 70, 200, 200}, {5, 5, 5, 9}}},
};

TEST(BoxSetTest, AddedBoxesAreCoveredByBoxesThatDoNotMeet) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        BoxSet set;
        for (const ScreenBox& b : c.added)
            set.Add(b, kScreen);
        EXPECT_TRUE(Apart(set.boxes()));
        for (const ScreenBox& b : set.boxes())
            EXPECT_EQ(BoxSet::Intersect(b, kScreen), b) << "within the screen";
        // Clamped to the screen, {-20, -20, 5, 5} is checked for pixels 0 to 4 each way, and the
        // zero-width {5, 5, 5, 9} for none.
        for (const ScreenBox& a : c.added)
            for (int y = std::max(a.y, 0); y < std::min(a.w, kScreen.w); ++y)
                for (int x = std::max(a.x, 0); x < std::min(a.z, kScreen.z); ++x)
                    ASSERT_TRUE(Covered(set.boxes(), x, y)) << x << "," << y;
    }
}

// What lies outside the set, with what the set covers of the box, is the box: no pixel twice,
// none left out.
TEST(BoxSetTest, OutsideIsTheRestOfTheBox) {
    const ScreenBox box{5, 5, 60, 45};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        BoxSet set;
        for (const ScreenBox& b : c.added)
            set.Add(b, kScreen);
        std::vector<ScreenBox> outside;
        set.Outside(box, outside);
        EXPECT_TRUE(Apart(outside));
        // Scans the whole screen, not just the box, so a piece reaching past the box fails too.
        for (int y = 0; y < kScreen.w; ++y)
            for (int x = 0; x < kScreen.z; ++x) {
                const bool inBox = x >= box.x && x < box.z && y >= box.y && y < box.w;
                const bool out = Covered(outside, x, y);
                // Compared with the set's own boxes rather than the added ones, since merging may
                // cover pixels that no added box had.
                ASSERT_EQ(out, inBox && !Covered(set.boxes(), x, y)) << x << "," << y;
            }
    }
}

}  // namespace
}  // namespace engine
