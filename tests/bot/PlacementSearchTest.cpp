#include "bot/PlacementSearch.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

WellModel FullLayerExcept(int X, int Y, int Z, int layer, int hi, int hk) {
    WellModel w(X, Y, Z);
    for (int i = 0; i < X; ++i)
        for (int k = 0; k < Z; ++k)
            if (i != hi || k != hk)
                w.Set(i, layer, k, true);
    return w;
}

// The rules themselves (moves, turns with kick, landing rows) are one table for the field and
// this model: tests/core/WellRulesTest.cpp.

TEST(PlacementSearchTest, DropClearsFullLayersWithGaps) {
    // Layers 0 and 2 full but for one cell each, layer 1 partial: a vertical bar filling both
    // holes clears two layers; the partial layer drops by one.
    WellModel g(3, 8, 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) {
            if (i != 1 || k != 1) {
                g.Set(i, 0, k, true);
                g.Set(i, 2, k, true);
            }
        }
    g.Set(0, 1, 0, true);
    g.Set(2, 3, 2, true);
    PieceModel bar;
    bar.offsets = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    bar.root = {1.5f, 5.2f, 1.5f};
    int cleared = 0;
    bool overflow = false;
    WellModel after = PlacementSearch::Drop(g, bar, &cleared, &overflow);
    // Bar lands on nothing in column (1,1) until the floor: cubes at 0, 1, 2.
    EXPECT_FALSE(overflow);
    EXPECT_EQ(cleared, 2);
    EXPECT_TRUE(after.Occupied(0, 0, 0));  // the partial layer dropped from 1 to 0
    EXPECT_TRUE(after.Occupied(1, 0, 1));  // the bar's middle cube
    EXPECT_TRUE(after.Occupied(2, 1, 2));  // the cube above the upper full layer dropped by two
    EXPECT_FALSE(after.Occupied(2, 3, 2));
}

TEST(PlacementSearchTest, SearchFindsTheHoleThatClearsALayer) {
    WellModel w = FullLayerExcept(4, 10, 4, 0, 3, 2);
    PieceModel p;
    p.offsets = {{0, 0, 0}, {1, 0, 0}};  // a domino lying along x
    p.root = {1.5f, 6.0f, 1.5f};
    auto all = PlacementSearch::Search(w, p);
    ASSERT_FALSE(all.empty());
    size_t bestIndex = 0;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].score > all[bestIndex].score)
            bestIndex = i;
    const Placement* best = &all[bestIndex];
    EXPECT_EQ(best->cleared, 1);
    // The path replays to the same place.
    PieceModel replay = p;
    for (const auto& s : PlacementSearch::PathTo(all, bestIndex))
        ASSERT_TRUE(PlacementSearch::Apply(w, replay, s));
    EXPECT_EQ(replay.root, best->piece.root);
    EXPECT_EQ(replay.offsets, best->piece.offsets);
}

TEST(PlacementSearchTest, LookingAheadKeepsTheTrenchTheNextPieceClears) {
    // The floor layer full but for a trench of three along x; a single cube falls, a bar of
    // three comes next. Alone, the cube goes into the trench; seeing the bar, it stays out.
    WellModel w(3, 6, 3);
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k)
            if (k != 1)
                w.Set(i, 0, k, true);
    PieceModel cube;
    cube.offsets = {{0, 0, 0}};
    cube.rotatable = false;
    cube.root = {1.5f, 4.0f, 1.5f};
    PieceModel bar;
    bar.offsets = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    bar.root = {1.5f, 4.0f, 1.5f};

    std::vector<Placement> all = PlacementSearch::Search(w, cube);
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return all[a].score > all[b].score; });
    std::vector<glm::ivec3> cells;
    PlacementSearch::LandingCells(w, all[order[0]].piece, cells);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].y, 0);  // into the trench

    PlacementSearch::LookAhead(w, all, order, bar, all.size());
    PlacementSearch::LandingCells(w, all[order[0]].piece, cells);
    EXPECT_EQ(cells[0].y, 1);  // on the floor layer, the trench left for the bar
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_GE(all[order[i - 1]].score, all[order[i]].score);
}

}  // namespace
}  // namespace game
