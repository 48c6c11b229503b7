#include "input/PlacementSearch.h"

#include <gtest/gtest.h>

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

TEST(PlacementSearchTest, DropUsesOverhangHollowAndClearsWithGaps) {
    // Column (0, 0) holds cubes at layers 0 and 5: a cube hanging at y = 3.4 lands in the
    // hollow at layer 1, one hanging at 7.0 lands on top at layer 6.
    WellModel w(3, 8, 3);
    w.Set(0, 0, 0, true);
    w.Set(0, 5, 0, true);
    PieceModel p;
    p.offsets = {{0, 0, 0}};
    p.root = {0.5f, 3.4f, 0.5f};
    EXPECT_EQ(PlacementSearch::LandingRows(w, p), std::vector<int>{1});
    p.root.y = 7.0f;
    EXPECT_EQ(PlacementSearch::LandingRows(w, p), std::vector<int>{6});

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
    EXPECT_TRUE(after.At(0, 0, 0));  // the partial layer dropped from 1 to 0
    EXPECT_TRUE(after.At(1, 0, 1));  // the bar's middle cube
    EXPECT_TRUE(after.At(2, 1, 2));  // the cube above the upper full layer dropped by two
    EXPECT_FALSE(after.At(2, 3, 2));
}

TEST(PlacementSearchTest, TurnKicksOffTheWallOrRestoresThePiece) {
    WellModel w(4, 10, 4);
    PieceModel p;
    p.offsets = {{0, 0, 0}, {0, 1, 0}};
    p.root = {0.5f, 5.0f, 1.5f};
    // -90 about z takes +y to +x... and +90 takes +y to -x: the cube at x = -0.5 is kicked +x.
    PieceModel q = p;
    ASSERT_TRUE(PlacementSearch::Turn(w, q, 3));
    EXPECT_FLOAT_EQ(q.root.x, 1.5f);
    EXPECT_EQ(q.offsets[1], glm::ivec3(-1, 0, 0));

    // The kicked position is blocked: the piece stays exactly as it was.
    w.Set(0, 5, 1, true);
    PieceModel r = p;
    r.root.x = 1.5f;  // root at x 1.5, cube to x 0.5 occupied after the turn
    EXPECT_FALSE(PlacementSearch::Turn(w, r, 3));
    EXPECT_FLOAT_EQ(r.root.x, 1.5f);
    EXPECT_EQ(r.offsets[1], glm::ivec3(0, 1, 0));

    PieceModel fixed = p;
    fixed.rotatable = false;
    EXPECT_FALSE(PlacementSearch::Turn(w, fixed, 0));
}

TEST(PlacementSearchTest, MovesStayInsideTheWallsAndOutOfFilledCells) {
    WellModel w(3, 6, 3);
    w.Set(1, 3, 0, true);  // blocks the layer above a cube at y 2.x
    PieceModel p;
    p.offsets = {{0, 0, 0}};
    p.root = {0.5f, 2.5f, 0.5f};
    EXPECT_FALSE(PlacementSearch::CanMove(w, p, -1, 0));  // centre to -0.5
    EXPECT_FALSE(PlacementSearch::CanMove(w, p, 1, 0));   // layer above occupied
    EXPECT_TRUE(PlacementSearch::CanMove(w, p, 0, 1));
    p.root.y = 5.0f;  // at Y - 1 and above the grid is not tested
    w.Set(1, 5, 0, true);
    EXPECT_TRUE(PlacementSearch::CanMove(w, p, 1, 0));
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

}  // namespace
}  // namespace game
