// The well's rules, one table for both players: every case runs on the field (a real piece in a
// level scene) and on the plain model the bot plans with, and both must agree with the table and
// with each other - moves against walls and cubes, turns kicked off each wall, landing rows
// under an overhang.

#include "CoreFixture.h"
#include "bot/PlacementSearch.h"
#include "core/WellModel.h"
#include "core/WellRules.h"

namespace game::test {
namespace {

// One row of the table. Rows are filled by position, so the order of the fields matters; a row
// that sets rotatable must write an empty rowsAfter before it. A refused step repeats root as
// rootAfter, which checks that nothing moved.
struct RuleCase {
    const char* what;
    std::vector<glm::ivec3> filled;  // fixed cubes of the 4 x 12 x 4 well
    // x and z are cell centres, so 1.5 stands for column 1. The height may be fractional, as for a
    // falling piece: 3.4 is in layer 3.
    glm::vec3 root;
    std::vector<glm::ivec3> offsets;
    PlanStep step;  // moves: 0 = +x, 1 = -x, 2 = +z, 3 = -z; turns: WellRules::Turn
    bool allowed;
    glm::vec3 rootAfter;
    // One row per entry of offsets, in the same order: the row that cube would reach in its own
    // column, not where the whole piece comes to rest.
    std::vector<int> rowsAfter = {};  // landing rows after the step (empty: not given)
    bool rotatable = true;
};

PlanStep Move(int action) {
    return {false, action};
}
PlanStep Turn(int turn) {
    return {true, turn};
}

// The shapes stand above kCases because it copies them while the file's globals are initialised,
// which happens in order of definition.
const std::vector<glm::ivec3> kCube = {{0, 0, 0}};
const std::vector<glm::ivec3> kUpright = {{0, 0, 0}, {0, 1, 0}};  // a domino standing up
const std::vector<glm::ivec3> kLying = {{0, 0, 0}, {1, 0, 0}};    // a domino along x
// The root is the middle cube. At x = 1.5 a step to -x would leave the root inside at 0.5 but put
// the end cube at -0.5, so every cube has to be tested.
const std::vector<glm::ivec3> kBar = {{-1, 0, 0}, {0, 0, 0}, {1, 0, 0}};

// A kick in numbers: beside the -x wall, with the root at x = 0.5, the upright domino's upper cube
// would turn to x = -0.5. Moving the root one cell to 1.5 puts the cubes at 1.5 and 0.5. Rows in
// numbers: the domino half under an overhang is in layer 2; column 0 is filled at layer 1 and
// gives 2, column 1 is filled at layer 0 and gives 1, and its cube at layer 4 is above the scan.
const RuleCase kCases[] = {
    // Moves.
    {"move into the -x wall", {}, {0.5f, 5, 1.5f}, kCube, Move(1), false, {0.5f, 5, 1.5f}},
    {"move into the +x wall", {}, {3.5f, 5, 1.5f}, kCube, Move(0), false, {3.5f, 5, 1.5f}},
    {"move into the +z wall", {}, {2.5f, 5, 3.5f}, kCube, Move(2), false, {2.5f, 5, 3.5f}},
    {"move into the -z wall", {}, {1.5f, 5, 0.5f}, kCube, Move(3), false, {1.5f, 5, 0.5f}},
    {"a bar's end cube meets the wall", {}, {1.5f, 5, 1.5f}, kBar, Move(1), false, {1.5f, 5, 1.5f}},
    {"free move", {}, {0.5f, 5, 0.5f}, kCube, Move(0), true, {1.5f, 5, 0.5f}, {0}},
    {"free move along z", {}, {0.5f, 5, 0.5f}, kCube, Move(2), true, {0.5f, 5, 1.5f}},
    {"move into a cube of the same layer",
     {{2, 3, 1}},
     {1.5f, 3.2f, 1.5f},
     kCube,
     Move(0),
     false,
     {1.5f, 3.2f, 1.5f}},
    {"move into a cube of the layer above",
     {{1, 6, 1}},
     {0.5f, 5.4f, 1.5f},
     kCube,
     Move(0),
     false,
     {0.5f, 5.4f, 1.5f}},
    {"move over that cube",
     {{1, 6, 1}},
     {0.5f, 7.1f, 1.5f},
     kCube,
     Move(0),
     true,
     {1.5f, 7.1f, 1.5f},
     {7}},
    {"at Y - 1 the grid is not tested",
     {{3, 11, 3}},
     {2.5f, 11, 3.5f},
     kCube,
     Move(0),
     true,
     {3.5f, 11, 3.5f},
     {12}},
    // Turns, kicked off each wall.
    {"kick off the -x wall",
     {},
     {0.5f, 5, 1.5f},
     kUpright,
     Turn(WellRules::PlusZ),
     true,
     {1.5f, 5, 1.5f},
     {0, 0}},
    {"kick off the +x wall",
     {},
     {3.5f, 5, 1.5f},
     kUpright,
     Turn(WellRules::MinusZ),
     true,
     {2.5f, 5, 1.5f}},
    {"kick off the -z wall",
     {},
     {1.5f, 5, 0.5f},
     kUpright,
     Turn(WellRules::MinusX),
     true,
     {1.5f, 5, 1.5f}},
    {"kick off the +z wall",
     {},
     {1.5f, 5, 3.5f},
     kUpright,
     Turn(WellRules::PlusX),
     true,
     {1.5f, 5, 2.5f}},
    {"the kicked place is taken: nothing changes",
     {{1, 5, 1}},
     {0.5f, 5, 1.5f},
     kUpright,
     Turn(WellRules::PlusZ),
     false,
     {0.5f, 5, 1.5f}},
    {"a turn tests only the cube's own layer",
     {{2, 6, 1}},
     {1.5f, 5.5f, 1.5f},
     kUpright,
     Turn(WellRules::MinusZ),
     true,
     {1.5f, 5.5f, 1.5f}},
    {"a turn a whole cell under the floor",
     {},
     {1.5f, 0, 1.5f},
     kLying,
     Turn(WellRules::MinusZ),
     false,
     {1.5f, 0, 1.5f}},
    {"a piece that may not turn",
     {},
     {1.5f, 5, 1.5f},
     kUpright,
     Turn(WellRules::PlusX),
     false,
     {1.5f, 5, 1.5f},
     {},
     false},
    // Landing rows.
    {"moved under an overhang it lands in the hollow",
     {{2, 0, 0}, {2, 5, 0}},
     {1.5f, 3.4f, 0.5f},
     kCube,
     Move(0),
     true,
     {2.5f, 3.4f, 0.5f},
     {1}},
    {"above the overhang it lands on top",
     {{2, 0, 0}, {2, 5, 0}},
     {1.5f, 7, 0.5f},
     kCube,
     Move(0),
     true,
     {2.5f, 7, 0.5f},
     {6}},
    {"a domino half under an overhang",
     {{0, 1, 1}, {1, 0, 1}, {1, 4, 1}},
     {0.5f, 2.3f, 1.5f},
     kLying,
     Move(1),
     false,
     {0.5f, 2.3f, 1.5f},
     {2, 1}},
    {"above the well the scan starts at the top layer",
     {{0, 3, 0}},
     {0.5f, 20, 1.5f},
     kCube,
     Move(3),
     true,
     {0.5f, 20, 0.5f},
     {4}},
};

class WellRulesTable : public CoreTest {
  protected:
    // A piece with the case's cubes, registered as the falling piece.
    Block* MakePiece(const RuleCase& c) {
        engine::Node* root = plane->node()->AddChild("Piece");
        root->SetPosition(c.root);
        auto* b = root->AddComponent<Block>();
        b->Rotated = c.rotatable;
        // Cubes are added in the order of offsets, because the test compares field and model cube
        // by cube, by index.
        for (const glm::ivec3& o : c.offsets) {
            engine::Node* cube = engine::Instantiate(*engine::Resources::Load("Box"), root);
            cube->SetLocalPosition(glm::vec3(o));
            b->waypoints.emplace_back(cube);
        }
        controller->ChangeCurrentBlock(b);
        return b;
    }
    // The step as the falling-piece controller takes it on the field.
    bool FieldStep(Block* b, const PlanStep& step) {
        // Indexed by PlanStep::action; the second component is z, not y.
        static const glm::ivec2 kMoves[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        bool done;
        if (step.turn) {
            // Axis and angle for each WellRules::Turn value. The order must match that enum, since
            // the same action number also goes to the model.
            static const glm::vec3 kAxes[4] = {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}};
            static const float kAngles[4] = {90.0f, -90.0f, -90.0f, 90.0f};
            // NewCheckIntersection both tests the turn and carries it out, kick included, so
            // nothing is applied afterwards. A piece that may not turn never gets that far.
            done =
                b->Rotated && plane->NewCheckIntersection(kAxes[step.action], kAngles[step.action]);
        } else {
            // Unlike a turn, a move is tested first and applied separately. MoveBlock takes the
            // opposite of the direction travelled: for +x it is given (-1, 0, 0), and the root
            // goes from 0.5 to 1.5.
            const glm::ivec2 d = kMoves[step.action];
            done = plane->CheckMove(d.x, d.y);
            if (done)
                controller->MoveBlock(-glm::vec3(d.x, 0, d.y));
        }
        // Done after a refused step too, since some refused cases also check their landing rows.
        plane->RecalculateStopBlockPosition();
        return done;
    }
};

TEST_F(WellRulesTable, TheFieldAndTheBotsModelFollowTheSameRules) {
    for (const RuleCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Each case counts on a well holding only its own cubes, so both wells are set up again
        // here, with the same size.
        Open();  // 4 x 12 x 4
        WellModel well(4, 12, 4);
        for (const glm::ivec3& f : c.filled) {
            Fill(f.x, f.y, f.z);
            well.Set(f.x, f.y, f.z, true);
        }
        Block* b = MakePiece(c);
        PieceModel model{c.root, c.offsets, c.rotatable};

        const bool fieldDone = FieldStep(b, c.step);
        // Apply changes the model in place, so its root and offsets below are those after the
        // step.
        const bool modelDone = PlacementSearch::Apply(well, model, c.step);
        EXPECT_EQ(fieldDone, c.allowed) << "field";
        EXPECT_EQ(modelDone, c.allowed) << "model";

        ExpectNear(b->node()->position(), c.rootAfter);
        ExpectNear(model.root, c.rootAfter);
        std::vector<glm::vec3> centres = CubeCentres();
        // Fatal, because the loop below indexes both lists by k. It ends the whole test, so later
        // cases do not run.
        ASSERT_EQ(centres.size(), model.offsets.size());
        for (size_t k = 0; k < centres.size(); ++k)
            ExpectNear(centres[k], model.Cube(k));

        std::vector<int> rows;
        WellRules::LandingRows(well, model, rows);
        ASSERT_EQ(plane->StopPosBlocks.size(), rows.size());
        for (size_t k = 0; k < rows.size(); ++k)
            EXPECT_FLOAT_EQ(plane->StopPosBlocks[k].y, static_cast<float>(rows[k]));
        // The field's rows already matched the model's above, so comparing the model's with the
        // table covers both.
        if (!c.rowsAfter.empty()) {
            EXPECT_EQ(rows, c.rowsAfter);
        }
    }
}

}  // namespace
}  // namespace game::test
