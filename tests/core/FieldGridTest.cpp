// The well's grid, its floor and clock at level start, cell truncation, cube colours, and the
// scene registry.

#include "CoreFixture.h"
#include "core/BlockColor.h"
#include "core/CoreResources.h"
#include "core/GridMath.h"

namespace game::test {
namespace {

TEST_F(CoreTest, LevelStartMakesTheGridTheFloorAndTheClock) {
    level.startTime = 95;
    Open();
    EXPECT_EQ(plane->Matr.cellCount(), 192);
    EXPECT_EQ(plane->Matr.Count(), 0);
    EXPECT_FLOAT_EQ(plane->timeToEnd, 95.0f);
    std::vector<glm::vec3> tiles;
    for (engine::Node* n : plane->node()->children())
        if (n->name() == "Setka")
            tiles.push_back(n->position());
    ASSERT_EQ(tiles.size(), 16u);
    for (const glm::vec3& p : tiles) {
        EXPECT_FLOAT_EQ(p.y, -0.5f);
        EXPECT_FLOAT_EQ(p.x - std::floor(p.x), 0.5f);
        EXPECT_FLOAT_EQ(p.z - std::floor(p.z), 0.5f);
        EXPECT_TRUE(p.x > 0.0f && p.x < 4.0f && p.z > 0.0f && p.z < 4.0f);
    }
    // The danger line frames the top of the well, at y = Y - 0.5.
    ExpectNear(bound->node()->position(), {2.0f, 11.5f, 2.0f});
}

TEST(GridMath, CellIndicesTruncateTowardZero) {
    struct Case {
        float v;
        int cell;
    } cases[] = {{3.0f, 3},  {3.9f, 3},   {2.5f, 2},      {0.5f, 0},
                 {-0.5f, 0}, {-1.2f, -1}, {1e9f, 1000000}};
    for (const Case& c : cases)
        EXPECT_EQ(Trunc(c.v), c.cell) << c.v;
}

TEST_F(CoreTest, LandingRowsScanDownFromTheCubesOwnLayer) {
    Open();
    // Column (2, 0) holds cubes at layers 0 and 5 with a hollow between.
    Fill(2, 0, 0);
    Fill(2, 5, 0);
    struct Case {
        float y;
        float row;
    } cases[] = {
        {3.4f, 1.0f},   // under the overhang: lands in the hollow
        {3.9f, 1.0f},   // still layer 3
        {7.0f, 6.0f},   // above the column's top
        {20.0f, 6.0f},  // above the well: the scan starts at Y - 1
        {0.6f, 1.0f},   // inside the bottom cube's layer
    };
    for (const Case& c : cases) {
        Place("Cube", {2.5f, c.y, 0.5f});
        ASSERT_EQ(plane->StopPosBlocks.size(), 1u);
        EXPECT_FLOAT_EQ(plane->StopPosBlocks[0].y, c.row) << "cube at y = " << c.y;
        EXPECT_FLOAT_EQ(plane->StopPosBlocks[0].x, 2.5f);
    }
    Place("Cube", {1.5f, 6.3f, 2.5f});
    EXPECT_FLOAT_EQ(plane->StopPosBlocks[0].y, 0.0f);  // empty column
}

TEST_F(CoreTest, ColourSurvivesTheRoundTripThroughTheMaterial) {
    Open();
    Block* b = Place("Line3", {1.5f, 8.0f, 1.5f});
    b->setColor({174, 53, 50, 255});
    EXPECT_EQ(b->getColor(), Color32(174, 53, 50, 255));
    // Every cube has its own material: recolouring one leaves the others.
    b->waypoints[1]->GetComponent<BlockColor>()->setColor({1, 2, 3, 255});
    EXPECT_EQ(b->waypoints[0]->GetComponent<BlockColor>()->getColor(), Color32(174, 53, 50, 255));
}

void BuildBare(engine::Scene& s) {
    s.CreateNode("Something");
}

TEST(SceneBinder, IsMadeOnceWhenTheSceneHasNone) {
    engine::Application app;
    engine::Application::RegisterScene("Bare", &BuildBare);
    app.LoadSceneNow("Bare");
    engine::LogCapture log;
    SceneBinder* first = SceneBinder::instance();
    SceneBinder* second = SceneBinder::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(app.scene()->FindObjectsOfType<SceneBinder>().size(), 1u);
    EXPECT_EQ(first->node()->name(), "SceneBinder");
    EXPECT_EQ(
        log.Count(engine::LogLevel::Info,
                  "Could not locate an SceneBinder object. SceneBinder was Generated Automaticly."),
        1);
    // A piece that starts while the registry has no field is not registered.
    RegisterCoreResources();
    const engine::Prefab* cube = engine::Resources::Load("Figures/Cube");
    ASSERT_NE(cube, nullptr);
    engine::Instantiate(*cube);
    app.RunFrame();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "plane is null"), 1);
}

}  // namespace
}  // namespace game::test
