// The bomb's blast around its landing cell and the magnet lifting the top cubes of each column.

#include "CoreFixture.h"
#include "core/UpperKiller.h"
#include "core/WellRules.h"

namespace game::test {
namespace {

TEST_F(CoreTest, ABombBlastsEveryCubeWithinItsRadiusAndBringsTheNextPiece) {
    Open();  // 4 x 12 x 4
    for (int i = 0; i <= 2; ++i)
        for (int k = 0; k <= 2; ++k)
            Fill(i, 0, k);
    engine::Node* outside = Fill(3, 0, 3);
    engine::Node* overhang = Fill(3, 1, 0);  // stays, now over a hole
    Fill(3, 0, 0)->SetName("under");
    plane->bombRadiusSource = [] { return 1; };
    Block* current = Place("Cube", {1.5f, 4.0f, 1.5f});
    Block* bomb = generator->CreateBombOnBlockPosition(current);
    const SerializableNextBlock next = *generator->tempNextBlock;
    controller->ChangeCurrentBlock(bomb);
    EXPECT_FALSE(current->IsAlive());
    engine::Ref<Block> bombRef(bomb);
    session->SetPause(false);
    app.RunFrame();  // below the waiting height: it stops there
    EXPECT_TRUE(controller->stopPosPassed);
    controller->TurboDown();
    for (int i = 0; i < 60 && bombRef; ++i)
        app.RunFrame();
    EXPECT_FALSE(bombRef);
    EXPECT_EQ(plane->Matr.Count(), 3);  // the nine around (1, 1, 1) are gone
    EXPECT_EQ(plane->Matr.Get(3, 0, 3), outside);
    EXPECT_EQ(plane->Matr.Get(3, 1, 0), overhang);
    EXPECT_FLOAT_EQ(session->score, 13.5f);
    EXPECT_EQ(plane->blocksLowered, 0);  // an explosion is not a landed piece
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), 3), sounds.end());
    ASSERT_NE(controller->block, nullptr);
    EXPECT_EQ(controller->block->Type, BlockType::Block);
    EXPECT_EQ(controller->block->getColor(), next.color);  // the piece shown before now falls
    // Registered before the blast, the next piece's landing rows already see the emptied cells.
    PieceModel piece;
    ASSERT_TRUE(plane->FallingPiece(piece));
    std::vector<int> rows;
    WellRules::LandingRows(plane->Matr, piece, rows);
    ASSERT_EQ(plane->StopPosBlocks.size(), rows.size());
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_FLOAT_EQ(plane->StopPosBlocks[k].y, static_cast<float>(rows[k]));
}

TEST_F(CoreTest, TheMagnetLiftsTheTopCubesOfEachColumnWhateverHolesLieBetween) {
    Open();
    Fill(1, 0, 1);
    engine::Ref<engine::Node> second(Fill(1, 1, 1));
    engine::Ref<engine::Node> top(Fill(1, 5, 1));
    plane->DeleteUpperLayer(2);
    EXPECT_TRUE(plane->Matr.Occupied(1, 0, 1));
    EXPECT_EQ(plane->Matr.Count(), 1);
    EXPECT_FLOAT_EQ(session->score, 3.0f);
    ASSERT_TRUE(top);
    ASSERT_NE(top->parent()->GetComponent<UpperKiller>(), nullptr);
    // The carriers rise toward 20 and vanish with their cubes once past 18.
    Frames(60);
    EXPECT_GT(top->position().y, 8.0f);
    Frames(600);
    EXPECT_FALSE(top);
    EXPECT_FALSE(second);

    plane->Matr.Clear(1, 0, 1);
    const float score = session->score;
    plane->DeleteUpperLayer(2);  // an empty well: nothing happens
    EXPECT_FLOAT_EQ(session->score, score);
}

}  // namespace
}  // namespace game::test
