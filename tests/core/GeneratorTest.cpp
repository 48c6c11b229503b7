// Piece generation: spawn points, figure gating by landed pieces, skins and colours, bombs, and
// the stored skin-set choice.

#include "CoreFixture.h"
#include "core/BlockColor.h"
#include "core/PrefKeys.h"
#include "platform/render/MeshRenderer.h"

namespace game::test {
namespace {

// Half of the 3-cell width gives the centre, 1.5, so a figure reaching one cell to each side has
// cube centres at 0.5, 1.5 and 2.5, strictly between the walls at 0 and 3. Generate draws at
// random, hence the 20 rounds.
TEST_F(CoreTest, InAThreeByThreeWellEveryPieceStartsAboveTheCentre) {
    level.fieldSize = {3, 8, 3};
    figures = {{"Cube", 0.0f}, {"Plus5", 0.0f}};
    Open();
    for (int i = 0; i < 20; ++i) {
        Block* b = generator->Generate();
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->node()->position().x, 1.5f);
        EXPECT_FLOAT_EQ(b->node()->position().z, 1.5f);
        for (auto& cube : b->waypoints) {  // inside the side walls in every orientation
            EXPECT_GT(cube->position().x, 0.0f);
            EXPECT_LT(cube->position().x, 3.0f);
        }
        engine::Destroy(b->node());
    }
}

// Generate only builds the piece. The frame lets its start run, after which the plane must still
// hold the controller's falling piece. A second registration of the cubes would make waypoints
// longer than the list of child nodes.
TEST_F(CoreTest, APieceIsRegisteredByWhoeverBringsItInAndNotAgainAtItsStart) {
    Open();
    Block* falling = controller->block.get();
    ASSERT_NE(falling, nullptr);
    Block* made = generator->Generate();  // nobody registers it
    Frames(1);
    EXPECT_EQ(plane->block.get(), falling);
    EXPECT_EQ(made->waypoints.size(), made->node()->children().size());
}

// The number beside each figure is the count of landed pieces from which it may be drawn: with 9
// landed Duo stays out, with 10 it joins in.
TEST_F(CoreTest, LargerFiguresUnlockOnceEnoughPiecesHaveLanded) {
    figures = {{"Cube", 0.0f}, {"Duo", 10.0f}};
    Open();
    plane->blocksLowered = 9;
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(generator->GenerateNextBlock(BlockType::Block).figureNum, 0);
    // The descriptor drawn while the tenth piece lands sees the count 9.
    Place("Cube",
          {1.5f, 0.0f, 1.5f});  // at its landing row: lands in the next frame, paused or not
    Frames(1);
    EXPECT_EQ(plane->blocksLowered, 10);
    EXPECT_EQ(generator->tempNextBlock->figureNum, 0);
    int duo = 0;
    // figureNum is the index in figures, 0 for Cube and 1 for Duo, so the sum counts the Duos. An
    // even draw gives about 200 of 400 with a standard deviation of 10, so the bounds 150 and 250
    // lie five deviations away and chance hardly ever fails the test.
    for (int i = 0; i < 400; ++i)
        duo += generator->GenerateNextBlock(BlockType::Block).figureNum;
    EXPECT_GT(duo, 150);
    EXPECT_LT(duo, 250);
}

TEST_F(CoreTest, ColourisableSkinsPaintEachCubeAndOthersKeepTheirMaterial) {
    figures = {{"Line3", 0.0f}};
    Open();
    const SerializableNextBlock d = generator->GenerateNextBlock(BlockType::Block);
    EXPECT_TRUE(d.colorizable);  // skin set 0 takes palette colours
    const auto& palette = BlockSettings::DefaultPalette();
    EXPECT_NE(std::find(palette.begin(), palette.end(), d.color), palette.end());
    Block* b = generator->Generate(d);
    EXPECT_EQ(b->getColor(), d.color);
    const BlockSet* set = generator->Set(0);
    for (auto& cube : b->waypoints) {
        auto* r = cube->GetComponent<engine::MeshRenderer>();
        EXPECT_NE(r->sharedMaterial(), set->blocks[0].blockMaterial);  // an instance of its own
        EXPECT_EQ(cube->GetComponent<BlockColor>()->CustomizationSetNum, 0);
    }

    // The choice must be stored before Open, because the generator takes up its skin set when the
    // level opens.
    engine::Prefs::SetInt(PrefKeys::CurrentBlocks, 1);
    Open();
    const SerializableNextBlock plain = generator->GenerateNextBlock(BlockType::Block);
    EXPECT_FALSE(plain.colorizable);
    EXPECT_EQ(plain.color, Color32(0, 0, 0, 0));
    EXPECT_EQ(plain.BlockCustomizationSetNum, 1);
    b = generator->Generate(plain);
    // BlockCustomizationNum is an index into the blocks of the chosen set, so the descriptor alone
    // is enough to find the expected skin.
    const BlockCustom& skin =
        generator->Set(1)->blocks[static_cast<size_t>(plain.BlockCustomizationNum)];
    for (auto& cube : b->waypoints)
        EXPECT_EQ(cube->GetComponent<engine::MeshRenderer>()->material().GetColor("_BaseColor"),
                  skin.blockMaterial->GetColor("_BaseColor"));
    EXPECT_FALSE(b->Colorizeble);
}

// The turn is random even for a turnable piece and may come out as none, so the test asks only for
// more than 3 turned pieces in 30. A piece whose Rotated is false must keep the exact identity
// rotation.
TEST_F(CoreTest, OnlyTurnablePiecesGetARandomOrientation) {
    figures = {{"Cube", 0.0f}, {"Tee4", 0.0f}};
    Open();
    int turned = 0;
    for (int i = 0; i < 30; ++i) {
        Block* b = generator->Generate();
        const glm::quat q = b->node()->rotation();
        if (!b->Rotated)
            EXPECT_EQ(q, glm::quat(1, 0, 0, 0));
        else
            turned += std::abs(std::abs(q.w) - 1.0f) > 1e-4f ? 1 : 0;
        engine::Destroy(b->node());
    }
    EXPECT_GT(turned, 3);
}

TEST_F(CoreTest, ABombIsPlacedUnturnedAndThePreviewMovesOnToAnOrdinaryPiece) {
    Open();
    SerializableNextBlock bomb = generator->GenerateNextBlock(BlockType::Bomb);
    // CreateNextBlock makes the descriptor the waiting one and sends it to the preview. The
    // Generate call below, given no descriptor, builds that waiting piece and then draws its
    // successor.
    generator->CreateNextBlock(bomb);
    EXPECT_EQ(generator->tempNextBlock->blockType, BlockType::Bomb);
    // The preview shows the skin set's bomb in white.
    EXPECT_EQ(session->previewed, generator->Set(0)->bombPrefab);
    EXPECT_EQ(session->previewColor, Color32(255, 255, 255, 255));
    EXPECT_FALSE(session->previewColorizable);
    Block* b = generator->Generate();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Type, BlockType::Bomb);
    EXPECT_EQ(b->node()->rotation(), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(generator->tempNextBlock->blockType, BlockType::Block);
    EXPECT_NE(session->previewed, generator->Set(0)->bombPrefab);
}

TEST_F(CoreTest, TheSkinSetChoiceIsCreatedWhenMissingAndAnUnknownSetFallsBack) {
    Open();
    // The fallback -1 tells a key that was really written as 0 from one that is still missing.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::CurrentBlocks, -1), 0);
    engine::Prefs::SetInt(PrefKeys::CurrentBlocks, 57);
    Open();
    EXPECT_EQ(generator->currentCustomizationSetNum, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "CurrentBlocks = 57"), 1);
    EXPECT_NE(controller->block, nullptr);
}

}  // namespace
}  // namespace game::test
