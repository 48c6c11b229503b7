// The in-game boosts in a real level scene: which buttons show, what a press spends and does,
// the per-game limit across leaving, resuming, restarting and game over, and the money
// multiplier the session takes from the catalogue.

#include <gtest/gtest.h>

#include <string>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CoreResources.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "persistence/SceneRestorer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/CommandRelay.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostController.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "ui/IconImage.h"

namespace game {
namespace {

using engine::Prefs;
using Names = BoostNameConstants;

// A test stores progress with Store, opens a level with Open and brings the first piece to rest
// with Play. The order matters: the scene takes the stored boosts when it starts, so a later Store
// would not reach the buttons already set up.
class BoostControllerTest : public ::testing::Test {
  protected:
    // Runs once for the suite. The authored data and the catalogue are shared by the whole
    // process, hence the checks for data that is already loaded.
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
        ASSERT_TRUE(BoostCatalogue::loaded() || BoostCatalogue::Load(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        RegisterShopScenes();
    }
    void SetUp() override {
        // A fixed seed makes the random choices, and with them the runs, repeatable.
        engine::Random::SetSeed(7);
        Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
    }

    // Stores the player's progress: units and selection of the bomb and the magnet, and levels.
    struct Progress {
        // The defaults describe a player with no units, nothing selected and level 1 in everything
        // but money, so each test names just what differs.
        int bombs = 0, magnets = 0;
        bool bombSelected = false, magnetSelected = false;
        int uses = 1, kinds = 1, magnet = 1, radius = 1, money = 0;
    };
    static void Store(const Progress& p) {
        // Starts from the catalogue in use at this moment, so fields not set below keep their
        // authored values. The boosts named here must be in that catalogue, as the results of Get
        // are used unchecked.
        BoostItemList items = BoostCatalogue::MakeWorkingCopy();
        auto& bomb = *BoostsDocument::Get<BuyableBoostItem>(items, Names::Bomb);
        bomb.count = p.bombs;
        bomb.isSelected = p.bombSelected;
        auto& magnet = *BoostsDocument::Get<BuyableBoostItem>(items, Names::Magnet);
        magnet.count = p.magnets;
        magnet.isSelected = p.magnetSelected;
        BoostsDocument::Get<BoostWithLevels>(items, Names::BoostCountInGame)->currentLevel = p.uses;
        BoostsDocument::Get<BoostWithLevels>(items, Names::BoostsTypeInGame)->currentLevel =
            p.kinds;
        BoostsDocument::Get<BoostWithLevels>(items, Names::MagnetUpdate)->currentLevel = p.magnet;
        BoostsDocument::Get<BoostWithLevels>(items, Names::BombUpdater)->currentLevel = p.radius;
        BoostsDocument::Get<BoostWithLevels>(items, Names::MoneyMultiplier)->currentLevel = p.money;
        BoostsDocument::SaveBoosts(items);
    }

    void Open(const char* level = "Earth2") {
        app.LoadSceneNow(level);
        // One frame lets the scene's objects start before the tests look at them. The pointers
        // found next belong to this scene and have to be looked up again after another load.
        app.RunFrame();
        ui = app.scene()->FindObjectOfType<UIController>();
        boosts = app.scene()->FindObjectOfType<BoostController>();
        bc = app.scene()->FindObjectOfType<BlockController>();
        ASSERT_TRUE(ui && boosts && bc);
    }
    void Play() {
        ui->menus->TouchToPlayBtn();
        // Waits until the piece has passed its stop position and hangs still, for at most 600
        // frames so that a piece that never gets there cannot hang the run.
        for (int i = 0; i < 600 && !(bc->stopPosPassed && bc->SpeedFall == 0.0f); ++i)
            app.RunFrame();
        ASSERT_TRUE(bc->stopPosPassed);
    }
    bool SlotShown(size_t s) const { return boosts->BoostBtns.at(s)->node()->activeSelf(); }
    std::string SlotText(size_t s) const { return boosts->BoostText.at(s)->text(); }
    // Reads the controller's live list; what is on disk is checked separately through
    // BoostsDocument.
    int Count(const char* name) const {
        return BoostsDocument::Get<BuyableBoostItem>(boosts->boostItems, name)->count;
    }
    int StoredUses(const char* level = "Earth2") const {
        // The default of -1 tells a count that was never stored from a stored 0.
        return Prefs::GetInt(PrefKeys::UseBoostCountInGameKey(level), -1);
    }
    // Puts cubes in the well's bottom layer (all but one cell) to give the magnet work.
    void FillBottom() {
        PlaneController* plane = ui->planeController.get();
        // The cell at i = 0, k = 0 stays empty, so the layer is never complete.
        for (int i = 0; i < plane->Matr.X(); ++i)
            for (int k = 0; k < plane->Matr.Z(); ++k)
                if (i + k > 0) {
                    engine::Node* cube = app.scene()->CreateNode("Box");
                    // The half keeps the cube in the middle of its cell: cell 2, 1 gets x 2.5 and
                    // z 1.5.
                    cube->SetPosition({i + 0.5f, 0.0f, k + 0.5f});
                    // The node alone is just scenery; the entry in Matr is what the magnet and the
                    // counts work on.
                    plane->Matr.Set(i, 0, k, cube);
                }
    }

    engine::Application app;
    UIController* ui = nullptr;
    BoostController* boosts = nullptr;
    BlockController* bc = nullptr;
};

TEST_F(BoostControllerTest, FirstStartHasNoButtonsNoBonusAndStoresTheCatalogueOnClose) {
    Open();
    // BtnRealtion maps a button slot to a catalogue position, so empty means no boost was given a
    // button.
    EXPECT_TRUE(boosts->BtnRealtion.empty());
    for (size_t s = 0; s < boosts->BoostBtns.size(); ++s)
        EXPECT_FALSE(SlotShown(s));
    EXPECT_FLOAT_EQ(ui->counters->MoneyMultiplier, 1.0f);
    EXPECT_EQ(StoredUses(), 0);  // created at the start
    EXPECT_EQ(ui->planeController->BombRadius(), 1);
    // Playing does not store the boosts by itself; leaving for another scene below does, even with
    // nothing bought.
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::BoostsSave));
    app.LoadSceneNow("Tower");
    ASSERT_TRUE(Prefs::HasKey(PrefKeys::BoostsSave));
    BoostItemList stored = BoostsDocument::LoadBoosts();
    EXPECT_EQ(stored.size(), BoostCatalogue::Assets().size());
}

TEST_F(BoostControllerTest, SelectedBoostsShowInCatalogueOrderAndPressesApplyThem) {
    Store({.bombs = 2,
           .magnets = 1,
           .bombSelected = true,
           .magnetSelected = true,
           .uses = 3,
           .kinds = 2,
           .magnet = 1,
           .radius = 2,
           .money = 3});
    Open();
    // Level 3 of the shipped catalogue gives 1.6, where a player without that boost has 1.
    EXPECT_FLOAT_EQ(ui->counters->MoneyMultiplier, 1.6f);
    EXPECT_EQ(ui->planeController->BombRadius(), 2);
    // Slot 0 is catalogue position 0, the bomb, and slot 1 is position 3, the magnet. The button
    // indices pressed below are slots, not positions.
    ASSERT_EQ(boosts->BtnRealtion, (std::vector<std::int32_t>{0, 3}));
    EXPECT_TRUE(SlotShown(0));
    EXPECT_TRUE(SlotShown(1));
    EXPECT_EQ(boosts->BoostBtnsImg[0]->icon, Icon::Bomb);
    EXPECT_EQ(boosts->BoostBtnsImg[1]->icon, Icon::Magnet);
    EXPECT_EQ(SlotText(0), "2");
    EXPECT_EQ(SlotText(1), "1");
    Play();

    // The magnet: one cube off every column that has one.
    FillBottom();
    // Taken before the press, to prove that the magnet had something to lift.
    const int cubes = ui->planeController->Matr.Count();
    boosts->BoostBtns[1]->Click();
    // FillBottom laid a single layer, so one cube off each column empties the well.
    EXPECT_EQ(ui->planeController->Matr.Count(), 0);
    EXPECT_GT(cubes, 0);
    EXPECT_EQ(Count(Names::Magnet), 0);
    EXPECT_EQ(SlotText(1), "0");
    EXPECT_EQ(boosts->UseBoostCountInGame, 1);
    EXPECT_EQ(StoredUses(), 1);  // stored at once

    // The bomb replaces the falling piece where it hangs; a second press while the bomb falls
    // spends nothing.
    const glm::vec3 at = bc->blockTransform->position();
    // A reference that turns false once the block is destroyed, which is how the test sees that
    // the old piece is gone and not merely hidden.
    engine::Ref<Block> piece(bc->block.get());
    boosts->BoostBtns[0]->Click();
    EXPECT_FALSE(piece);
    ASSERT_TRUE(bc->block);
    EXPECT_EQ(bc->block->Type, BlockType::Bomb);
    EXPECT_EQ(bc->blockTransform->position(), at);
    EXPECT_EQ(Count(Names::Bomb), 1);
    boosts->BoostBtns[0]->Click();
    EXPECT_EQ(Count(Names::Bomb), 1);
    // The magnet and the first bomb make 2 of the 3 uses allowed; the refused press costs neither
    // a unit nor a use.
    EXPECT_EQ(boosts->UseBoostCountInGame, 2);
    // Stored at once: a game killed now gives nothing back.
    BoostItemList stored = BoostCatalogue::MakeWorkingCopy();
    // Read into a fresh copy, because the live list would show the new counts even if nothing had
    // been stored.
    BoostsDocument::LoadInto(stored);
    EXPECT_EQ(BoostsDocument::Get<BuyableBoostItem>(stored, Names::Bomb)->count, 1);
    EXPECT_EQ(BoostsDocument::Get<BuyableBoostItem>(stored, Names::Magnet)->count, 0);
}

// In the shipped catalogue the bomb is at 0 and the magnet at 3. Here 0 is the magnet and 2 the
// bomb, so code that chose an effect by position would apply the wrong one.
TEST_F(BoostControllerTest, EffectsFollowTheBoostsNameWhereverItStandsInTheCatalogue) {
    // The magnet first, a consumable without an effect second, the bomb after them.
    const BoostAssetList shipped = BoostCatalogue::Assets();
    // The catalogue is shared by the whole process, so the shipped one is put back in a
    // destructor, which runs even when a failed ASSERT leaves the test early.
    struct Restore {
        BoostAssetList assets;
        ~Restore() { BoostCatalogue::SetAssets(assets); }
    } restore{shipped};
    BoostAssetList reordered;
    std::string error;
    ASSERT_TRUE(BoostCatalogue::Parse(
        R"({"boosts":[
            {"uniqName":"Magnet","kind":"consumable","icon":"Magnet","price":80},
            {"uniqName":"Phantom","kind":"consumable","icon":"Cube","price":5},
            {"uniqName":"Bomb","kind":"consumable","icon":"Bomb","price":50},
            {"uniqName":"BombUpdate","kind":"levelled","icon":"Bomb","levels":[0,300]},
            {"uniqName":"BoostCountInGame","kind":"levelled","icon":"Plus","levels":[0,1,2,3]},
            {"uniqName":"MagnetUpdate","kind":"levelled","icon":"Magnet","levels":[0,1]},
            {"uniqName":"BoostsTypeInGame","kind":"levelled","icon":"Layers","levels":[0,1,2]},
            {"uniqName":"MoneyMultiplier","kind":"levelled","icon":"Multiplier","levels":[1]}]})",
        "reordered.json", reordered, &error))
        << error;
    // Must come before Store, which builds its document from the current catalogue.
    BoostCatalogue::SetAssets(reordered);
    Store({.bombs = 1,
           .magnets = 1,
           .bombSelected = true,
           .magnetSelected = true,
           .uses = 3,
           .kinds = 3,
           .magnet = 1});
    // Store does not know Phantom, so its document is read back and amended. Saving a new working
    // copy instead would lose the bomb and magnet just stored.
    BoostItemList items = BoostCatalogue::MakeWorkingCopy();
    BoostsDocument::LoadInto(items);
    auto& phantom = *BoostsDocument::Get<BuyableBoostItem>(items, Names::Phantom);
    phantom.count = 1;
    phantom.isSelected = true;
    BoostsDocument::SaveBoosts(items);
    Open();
    ASSERT_EQ(boosts->BtnRealtion, (std::vector<std::int32_t>{0, 1, 2}));
    Play();

    FillBottom();
    boosts->BoostBtns[0]->Click();
    EXPECT_EQ(ui->planeController->Matr.Count(), 0) << "the magnet, at position 0";
    EXPECT_EQ(Count(Names::Magnet), 0);

    // Remembers the falling piece, to show below that Phantom leaves it in place.
    engine::Ref<Block> piece(bc->block.get());
    boosts->BoostBtns[1]->Click();
    EXPECT_EQ(Count(Names::Phantom), 0) << "spent, with nothing else";
    EXPECT_EQ(bc->block.get(), piece.get());
    // A boost without an effect still counts as a use: magnet and Phantom make 2, which leaves the
    // third for the bomb.
    EXPECT_EQ(boosts->UseBoostCountInGame, 2);

    boosts->BoostBtns[2]->Click();
    ASSERT_TRUE(bc->block);
    EXPECT_EQ(bc->block->Type, BlockType::Bomb) << "the bomb, at position 2";
    EXPECT_EQ(Count(Names::Bomb), 0);
}

TEST_F(BoostControllerTest, TheLimitHoldsAcrossLeavingAndResumingAndEndsWithTheGame) {
    // Nine bombs against a limit of 2 uses, so running out of units can never be what stops a
    // press.
    Store({.bombs = 9, .bombSelected = true, .uses = 2});
    Open();
    Play();
    boosts->BoostBtns[0]->Click();
    ASSERT_EQ(boosts->UseBoostCountInGame, 1);
    // Left mid-game (the game is saved, as when the app quits) and resumed later.
    ui->sceneRestorer->SaveScene();
    // Loading the level again resumes the saved game in a new scene, so the three pointers are
    // fetched anew.
    app.LoadSceneNow("Earth2");
    app.RunFrame();
    ui = app.scene()->FindObjectOfType<UIController>();
    boosts = app.scene()->FindObjectOfType<BoostController>();
    bc = app.scene()->FindObjectOfType<BlockController>();
    // Without a resumed game the count below would be that of a new one, and the test would prove
    // nothing about carrying it over.
    ASSERT_TRUE(bc->resumedGame());
    EXPECT_EQ(boosts->UseBoostCountInGame, 1);
    Play();
    // The piece resumed may be the bomb itself: land it first.
    for (int i = 0; i < 900 && bc->block && bc->block->Type == BlockType::Bomb; ++i) {
        // While a bomb is the falling piece a press spends nothing, so it is brought down first.
        // Play then waits for the next piece to hang.
        ui->commands->AcceleratedFall();
        app.RunFrame();
    }
    Play();
    boosts->BoostBtns[0]->Click();
    EXPECT_EQ(boosts->UseBoostCountInGame, 2);
    // The limit is reached: refused with the tooltip, nothing spent.
    engine::LogCapture log;
    const int left = Count(Names::Bomb);
    // The same wait once more: with the second bomb still falling, the press would be refused for
    // that reason and not because of the limit.
    for (int i = 0; i < 900 && bc->block && bc->block->Type == BlockType::Bomb; ++i) {
        ui->commands->AcceleratedFall();
        app.RunFrame();
    }
    Play();
    boosts->BoostBtns[0]->Click();
    EXPECT_EQ(Count(Names::Bomb), left);
    EXPECT_EQ(boosts->UseBoostCountInGame, 2);
    // The message names the reason, which the unchanged counts alone could not tell apart from
    // other refusals.
    EXPECT_TRUE(log.Contains("Boost limit for this game reached"));

    // Game over ends the game's count, and so does a restart.
    ui->GameOver();
    // Both the controller's count and the stored one are cleared.
    EXPECT_EQ(boosts->UseBoostCountInGame, 0);
    EXPECT_EQ(StoredUses(), 0);
    // A count left from a game that was never stored does not carry into a new game.
    app.LoadSceneNow("Earth2");
    // Written after the load but before the first frame, so the stale count of 2 is there when the
    // controller starts. The finished game cannot be resumed, so the count must be dropped.
    Prefs::SetInt(PrefKeys::UseBoostCountInGameKey("Earth2"), 2);
    app.RunFrame();
    ui = app.scene()->FindObjectOfType<UIController>();
    boosts = app.scene()->FindObjectOfType<BoostController>();
    bc = app.scene()->FindObjectOfType<BlockController>();
    EXPECT_EQ(boosts->UseBoostCountInGame, 0);
    Play();
    boosts->BoostBtns[0]->Click();
    ASSERT_EQ(boosts->UseBoostCountInGame, 1);
    ui->menus->ReloadBtn();
    // The restart takes effect in this frame, after which the controller has to be looked up
    // again.
    app.RunFrame();
    EXPECT_EQ(StoredUses(), 0);
    boosts = app.scene()->FindObjectOfType<BoostController>();
    EXPECT_EQ(boosts->UseBoostCountInGame, 0);
}

TEST_F(BoostControllerTest, NoUnitsLeftStoresTheGameAndOpensTheBoostShop) {
    // The level of uses is 0 too, so the game allows no boost at all. The shop still opens, which
    // shows that missing units are dealt with before the limit.
    Store({.bombs = 0, .bombSelected = true, .uses = 0});
    Open();
    Play();
    // A selected boost keeps its button at 0 units, as that button is the way to the shop.
    ASSERT_TRUE(SlotShown(0));
    EXPECT_EQ(SlotText(0), "0");
    boosts->BoostBtns[0]->Click();
    // The press asks for the change of scene and this frame carries it out.
    app.RunFrame();
    EXPECT_EQ(app.sceneName(), "BoostShop");
    // The game in progress is stored on the way out, so the visit to the shop does not lose it.
    EXPECT_TRUE(Prefs::HasKey(PrefKeys::LevelSaveKey("Earth2")));
}

}  // namespace
}  // namespace game
