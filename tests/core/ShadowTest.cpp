// Landing shadows with their warning colour and their drop lines, the landing place's outline,
// and the danger line.

#include "CoreFixture.h"
#include "core/LandingOutline.h"
#include "core/ShadowColor.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"

namespace game::test {
namespace {

class Shadows : public CoreTest {
  protected:
    void SetUp() override {
        CoreTest::SetUp();
        Open();  // 4 x 12 x 4
    }
    std::vector<engine::Node*> Marks() const {
        std::vector<engine::Node*> out;
        for (auto& m : plane->shadows)
            out.push_back(m.get());
        return out;
    }
    static glm::vec4 Colour(engine::Node* mark) {
        return mark->GetComponentInChildren<ShadowColor>()->color();
    }
    int LiveMarksInScene() {
        int n = 0;
        for (engine::Node* node : app.scene()->rootNodes())
            n += node->name() == "Shadow" ? 1 : 0;
        return n;
    }
    void Land(glm::vec3 root) {
        Place("Cube", root);
        session->SetPause(false);
        controller->TurboDown();
        for (int i = 0; i < 120 && plane->blocksLowered == landed; ++i)
            app.RunFrame();
        ++landed;
        ASSERT_EQ(plane->blocksLowered, landed);
    }
    int landed = 0;
};

TEST_F(Shadows, OneMarkPerColumnOnTheColumnsTop) {
    Place("Square4", {1.5f, 8.0f, 1.5f});
    std::vector<engine::Node*> marks = Marks();
    ASSERT_EQ(marks.size(), 4u);
    for (engine::Node* m : marks) {
        ASSERT_NE(m, nullptr);
        EXPECT_FLOAT_EQ(m->position().y, -1.0f);  // drawn on the floor
        EXPECT_FLOAT_EQ(m->position().x, std::floor(m->position().x));
        // The visible mark floats just above the floor: on it, the two would fight in depth.
        const float drawnAt = m->GetComponentInChildren<ShadowColor>()->node()->position().y;
        EXPECT_GT(drawnAt, -0.5f + 0.005f);
        EXPECT_LT(drawnAt, -0.5f + 0.05f);
    }
    // A standing Line3 covers one column: one mark, entries 1 and 2 stay empty.
    Place("Line3", {1.5f, 8.0f, 1.5f}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    marks = Marks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_NE(marks[0], nullptr);
    EXPECT_EQ(marks[1], nullptr);
    EXPECT_EQ(marks[2], nullptr);
    app.RunFrame();  // destroyed marks are gone from the scene
    EXPECT_EQ(LiveMarksInScene(), 1);
}

TEST_F(Shadows, AMarkTurnsRedWhereLandingWouldOverflow) {
    // Well height 12; a standing Line3 (3 tall) over a column whose top is at layer 9 would
    // reach layer 12: 2 + 1 + 9 >= 12. Over a top at layer 8 it would not.
    const glm::quat standing = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    for (int j = 0; j <= 9; ++j)
        Fill(1, j, 1);
    for (int j = 0; j <= 8; ++j)
        Fill(2, j, 2);
    Place("Line3", {1.5f, 13.0f, 1.5f}, standing);
    ASSERT_NE(Marks()[0], nullptr);
    EXPECT_FLOAT_EQ(Marks()[0]->position().y, 9.0f);  // searched from Y - 1 down, above the well
    EXPECT_TRUE(plane->CheckWillBeGameOver(Marks()[0]));
    EXPECT_EQ(Colour(Marks()[0]), glm::vec4(1, 0, 0, 1));
    Place("Line3", {2.5f, 13.0f, 2.5f}, standing);
    EXPECT_FALSE(plane->CheckWillBeGameOver(Marks()[0]));
    EXPECT_NE(Colour(Marks()[0]), glm::vec4(1, 0, 0, 1));
}

TEST_F(Shadows, AMarkUnderAnOverhangSitsInTheHollow) {
    Fill(0, 0, 0);
    Fill(0, 5, 0);
    Place("Cube", {0.5f, 3.4f, 0.5f});
    EXPECT_FLOAT_EQ(Marks()[0]->position().y, 0.0f);
}

TEST_F(Shadows, ADropLineRunsFromEachMarkUpToThePiecesLowestCubeInItsColumn) {
    // A corner over an empty column and one with a stack three high: each line starts on the
    // column's top and ends under the piece's lowest cube there, and shortens as it falls.
    Fill(2, 0, 1);
    Fill(2, 1, 1);
    Fill(2, 2, 1);
    Place("Corner3", {1.5f, 8.0f, 1.5f});  // cubes over (1, 1), (2, 1) and (1, 2)
    const auto line = [&](int x, int z) -> std::vector<glm::vec3> {
        for (engine::Node* m : Marks())
            if (m && std::floor(m->position().x) == x && std::floor(m->position().z) == z)
                return m->GetComponent<engine::LineRenderer>()->points;
        return {};
    };
    Frames(1);
    struct Case {
        int x, z;
        float from;
    } cases[] = {{1, 1, -0.5f}, {2, 1, 2.5f}, {1, 2, -0.5f}};
    float top = 0.0f;
    for (const Case& c : cases) {
        const std::vector<glm::vec3> points = line(c.x, c.z);
        ASSERT_EQ(points.size(), 2u) << c.x << "," << c.z;
        ExpectNear(points[0], {c.x + 0.5f, c.from, c.z + 0.5f});
        top = points[1].y;
        EXPECT_NEAR(top, plane->block->node()->position().y - 0.5f, 1e-4f);
    }
    session->SetPause(false);
    Frames(10);
    EXPECT_LT(line(1, 1)[1].y, top - 0.1f);
}

TEST_F(Shadows, TheFallingPieceShowsThroughTheStackAndALandedCubeNoLonger) {
    for (int j = 0; j <= 7; ++j)
        Fill(1, j, 1);
    Block* b = Place("Cube", {1.5f, 10.5f, 1.5f});
    Frames(1);
    ASSERT_EQ(b->waypoints.size(), 1u);
    engine::Node* cube = b->waypoints[0].get();
    EXPECT_TRUE(cube->GetComponent<engine::MeshRenderer>()->showsThrough);
    session->SetPause(false);
    controller->TurboDown();
    for (int i = 0; i < 120 && plane->blocksLowered == 0; ++i)
        app.RunFrame();
    ASSERT_EQ(plane->blocksLowered, 1);
    ASSERT_EQ(plane->Matr.Get(1, 8, 1), cube);
    EXPECT_FALSE(cube->GetComponent<engine::MeshRenderer>()->showsThrough);
}

TEST(LandingOutlineEdges, OnlyEdgesWhereFacesMeetAtAnAngleEachOnce) {
    struct Case {
        const char* name;
        std::vector<glm::ivec3> cells;
        size_t edges;
    } cases[] = {
        {"a cube", {{0, 0, 0}}, 12},
        // The four edges round the face between the two are flat; the long ones come in halves.
        {"a domino", {{0, 0, 0}, {1, 0, 0}}, 16},
        // Eight unit edges round the top, eight round the bottom, six upright (one in the notch).
        {"an L of three", {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 22},
        // Two cubes meeting at an edge: that edge is drawn once.
        {"two on a diagonal", {{0, 0, 0}, {1, 1, 0}}, 23},
    };
    std::vector<glm::vec3> points;
    for (const Case& c : cases) {
        LandingOutline::Edges(c.cells, points);
        EXPECT_EQ(points.size(), 2 * c.edges) << c.name;
        for (size_t i = 0; i + 1 < points.size(); i += 2)
            EXPECT_NEAR(glm::distance(points[i], points[i + 1]), 1.0f, 1e-5f) << c.name;
    }
}

TEST_F(Shadows, TheLandingOutlineBoxesTheCellsWhereThePieceWillRest) {
    // The piece rests on the column three high under one of its cubes, not on the floor.
    Fill(2, 0, 1);
    Fill(2, 1, 1);
    Fill(2, 2, 1);
    Place("Corner3", {1.5f, 8.0f, 1.5f});  // cubes over (1, 1), (2, 1) and (1, 2)
    Frames(1);
    engine::Node* outline = nullptr;
    for (engine::Node* n : app.scene()->rootNodes())
        if (n->name() == "LandingOutline")
            outline = n;
    ASSERT_NE(outline, nullptr);
    const std::vector<glm::vec3>& points = outline->GetComponent<engine::LineRenderer>()->points;
    ASSERT_EQ(points.size(), 2u * 22u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The edges stand a hair off the faces.
    ExpectNear(lo, {1.0f, 2.5f, 1.0f}, LandingOutline::kLift);
    ExpectNear(hi, {3.0f, 3.5f, 3.0f}, LandingOutline::kLift);
}

TEST_F(Shadows, TheDangerLineShowsForCubesInTheTopThreeLayersAfterALanding) {
    engine::Node* line = bound->DeadLine.get();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(line->activeSelf());
    for (int j = 0; j <= 7; ++j)
        Fill(1, j, 1);
    Land({1.5f, 10.5f, 1.5f});  // lands at layer 8 = Y - 4
    EXPECT_FALSE(line->activeSelf());
    Land({1.5f, 10.8f, 1.5f});  // layer 9 = Y - 3
    EXPECT_TRUE(line->activeSelf());
    // A landing that completes layer 9 clears it; the line is hidden at the end of that landing.
    FillLayer(9, {{1, 1}, {2, 2}});
    for (int j = 0; j <= 8; ++j)
        Fill(2, j, 2);
    Land({2.5f, 10.8f, 2.5f});
    EXPECT_FALSE(plane->Matr.LayerOccupied(9));
    EXPECT_FALSE(line->activeSelf());
}

}  // namespace
}  // namespace game::test
