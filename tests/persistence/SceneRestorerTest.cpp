// Save and restore of a running game in a real level scene: what is saved comes back cell by
// cell and field by field, every moment that should save does, a finished game is never saved,
// and a damaged stored game restores what is valid without ever failing.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockColor.h"
#include "core/BlockController.h"
#include "core/CoreResources.h"
#include "core/Generator.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "persistence/SceneRestorer.h"
#include "persistence/Serializator.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/KilledChild.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "platform/text/Json.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/GameOverScreen.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "shops/BoostController.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"

namespace game {
namespace {

using engine::LogLevel;
using engine::Prefs;

// Everything of a running game that a save must carry over, read from the scene.
struct Snapshot {
    struct Cube {
        glm::ivec3 cell;
        glm::vec3 position;
        glm::mat3 rotation;
        Color32 color;
        std::int32_t set, skin;
        std::string mesh;
        bool operator==(const Cube&) const = default;
    };
    std::vector<Cube> cubes;
    std::string piece;
    glm::vec3 piecePosition{0.0f};
    glm::mat3 pieceRotation{1.0f};
    std::vector<Color32> pieceColors;
    std::vector<std::string> pieceMeshes;
    std::int32_t pieceSet = 0, pieceSkin = 0;
    std::optional<SerializableNextBlock> next;
    float targetRotate = 0.0f, yaw = 0.0f, rigHeight = 0.0f;
    float score = 0.0f, money = 0.0f, timeToEnd = 0.0f, speedFall = 0.0f;
    std::int32_t filledLayer = 0, blocksLowered = 0;
    bool stopPosPassed = false;
    bool operator==(const Snapshot&) const = default;
};

// A rotation matrix with its entries rounded, so equal quarter-turn rotations compare equal.
glm::mat3 Rounded(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(q);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            m[c][r] = std::round(m[c][r] * 1000.0f) / 1000.0f;
    return m;
}

class SceneRestorerTest : public ::testing::Test {
  public:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        RegisterShopScenes();
        SetLevelSceneryEnabled(false);
        // Damaged games are logged with their whole text; the test reads the log itself.
        engine::Log::SetStderrLevel(LogLevel::Error);
    }
    static void TearDownTestSuite() {
        SetLevelSceneryEnabled(true);
        engine::Log::SetStderrLevel(LogLevel::Info);
    }
    void SetUp() override {
        engine::Random::SetSeed(5);
        app.AddInputSource(&script);
    }

    // Loads the level and runs its first frame: the stored game, if any, is resumed.
    void Open(const std::string& level) {
        app.LoadSceneNow(level);
        engine::Scene* s = app.scene();
        ui = s->FindObjectOfType<UIController>();
        bc = s->FindObjectOfType<BlockController>();
        plane = s->FindObjectOfType<PlaneController>();
        generator = s->FindObjectOfType<Generator>();
        rig = s->FindObjectOfType<MainCamera>();
        restorer = s->FindObjectOfType<SceneRestorer>();
        ASSERT_TRUE(ui && bc && plane && generator && rig && restorer);
        app.RunFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    std::string Key() const { return PrefKeys::LevelSaveKey(app.sceneName()); }
    std::string Stored() const { return Prefs::GetString(Key(), ""); }

    // A fixed cube as the game makes them: skin `skin` of set `set`, the colour on top.
    void Fill(int i, int j, int k, std::int32_t set, std::int32_t skin, Color32 color) {
        skin %= static_cast<std::int32_t>(generator->Set(set)->blocks.size());
        engine::Node* cube =
            engine::Instantiate(*engine::Resources::Load("Box"), plane->node(),
                                glm::vec3(i + 0.5f, static_cast<float>(j), k + 0.5f));
        const BlockCustom& look = generator->Set(set)->blocks[static_cast<size_t>(skin)];
        auto* r = cube->GetComponent<engine::MeshRenderer>();
        r->SetMesh(look.blockMesh);
        r->SetMaterial(look.blockMaterial->Clone());
        auto* c = cube->GetComponent<BlockColor>();
        c->CustomizationSetNum = set;
        c->CustomizationBlockNum = skin;
        c->setColor(color);
        plane->Matr.Set(i, j, k, cube);
    }

    // A game worth saving: a waiting piece moved and turned, a stack of cubes in several skins
    // and colours, counters and clock part-way, the camera turned and the rig raised.
    void PlayABit() {
        ui->menus->TouchToPlayBtn();
        for (int i = 0; i < 600 && !bc->stopPosPassed; ++i)
            app.RunFrame();
        ASSERT_TRUE(bc->stopPosPassed);
        const Color32 palette[3] = {{174, 53, 50, 255}, {50, 92, 174, 255}, {106, 174, 50, 255}};
        for (int i = 0; i < plane->Matr.X(); ++i)
            for (int k = 0; k < plane->Matr.Z(); ++k)
                for (int j = 0; j < 3; ++j)
                    if ((i + k + j) % 4 != 0)
                        Fill(i, j, k, (i + j) % 3, j + k, palette[(i + 2 * k) % 3]);
        // The falling piece: the level's largest figure, turned, in a skin of another set.
        const auto figures =
            static_cast<std::int32_t>(generator->levelFigureSet->blockFigures.size());
        Block* piece = generator->Generate(
            SerializableNextBlock(figures - 1, BlockType::Block, 1, 2, false, {0, 0, 0, 0}));
        ASSERT_TRUE(piece);
        bc->ChangeCurrentBlock(piece);
        bc->RotateWithDir(0);
        bc->RotateWithDir(2);
        bc->MoveWithDir(1);
        bc->RotateCam(true);
        Frames(3);  // the camera is on its way to 90
        ui->SetPause(true);
        ui->counters->TargetScore = 1234.5f;
        ui->counters->moneyReceived = 56.25f;
        plane->filledLayer = 3;
        plane->blocksLowered = 17;
        plane->timeToEnd = 61.37f;
        glm::vec3 p = rig->node()->position();
        rig->node()->SetPosition(p + glm::vec3(0.0f, 2.0f, 0.0f));
    }

    Snapshot Take() const {
        Snapshot s;
        const BlockGrid& g = plane->Matr;
        for (int i = 0; i < g.X(); ++i)
            for (int j = 0; j < g.Y(); ++j)
                for (int k = 0; k < g.Z(); ++k)
                    if (engine::Node* cube = g.Get(i, j, k)) {
                        auto* c = cube->GetComponent<BlockColor>();
                        s.cubes.push_back({{i, j, k},
                                           cube->position(),
                                           Rounded(cube->rotation()),
                                           c->getColor(),
                                           c->CustomizationSetNum,
                                           c->CustomizationBlockNum,
                                           cube->GetComponent<engine::MeshRenderer>()->mesh()});
                    }
        if (Block* b = bc->block.get()) {
            s.piece = b->templatePath;
            s.piecePosition = b->node()->position();
            s.pieceRotation = Rounded(b->node()->rotation());
            for (engine::Node* cube : b->node()->children()) {
                s.pieceColors.push_back(cube->GetComponent<BlockColor>()->getColor());
                s.pieceMeshes.push_back(cube->GetComponent<engine::MeshRenderer>()->mesh());
            }
            s.pieceSet = b->BlockCustomizationSetNum;
            s.pieceSkin = b->BlockCustomizationNum;
        }
        s.next = generator->tempNextBlock;
        s.targetRotate = bc->targetRotate;
        s.yaw = std::round(bc->roll->localEulerAngles().y * 1000.0f) / 1000.0f;
        s.rigHeight = rig->node()->position().y;
        s.score = ui->counters->TargetScore;
        s.money = ui->counters->moneyReceived;
        s.timeToEnd = plane->timeToEnd;
        s.speedFall = bc->SpeedFall;
        s.filledLayer = plane->filledLayer;
        s.blocksLowered = plane->blocksLowered;
        s.stopPosPassed = bc->stopPosPassed;
        return s;
    }

    // Lands the falling piece so that it fills the bottom layer, which clears: the well is
    // emptied, then the bottom layer filled but for the cells the piece's lowest cubes land in.
    void ClearingLanding() {
        BlockGrid& g = plane->Matr;
        for (int i = 0; i < g.X(); ++i)
            for (int j = 0; j < g.Y(); ++j)
                for (int k = 0; k < g.Z(); ++k)
                    if (engine::Node* cube = g.Get(i, j, k)) {
                        engine::Destroy(cube);
                        g.Clear(i, j, k);
                    }
        Block* piece = bc->block.get();
        ASSERT_TRUE(piece);
        int lowest = 0;
        for (size_t c = 0; c < piece->waypoints.size(); ++c)
            if (piece->waypoints[c]->position().y < piece->waypoints[lowest]->position().y)
                lowest = static_cast<int>(c);
        const float bottom = piece->waypoints[lowest]->position().y;
        std::vector<glm::ivec2> under;
        for (const engine::Ref<engine::Node>& cube : piece->waypoints)
            if (cube->position().y < bottom + 0.5f)
                under.emplace_back(static_cast<int>(cube->position().x),
                                   static_cast<int>(cube->position().z));
        for (int i = 0; i < g.X(); ++i)
            for (int k = 0; k < g.Z(); ++k)
                if (std::find(under.begin(), under.end(), glm::ivec2(i, k)) == under.end())
                    Fill(i, 0, k, 0, 0, {255, 255, 255, 255});
        plane->RecalculateStopBlockPosition();
        const std::int32_t layers = plane->filledLayer;
        plane->StopBlock(lowest);
        ASSERT_EQ(plane->filledLayer, layers + 1);
    }

    // The stored game of the open level, edited as a document.
    void EditStored(const std::function<void(engine::Json&)>& edit) {
        std::optional<engine::Json> doc = engine::ParseJson(Stored());
        ASSERT_TRUE(doc);
        edit(*doc);
        Prefs::SetString(Key(), engine::DumpJson(*doc));
    }

    engine::ScriptedInput script;
    engine::Application app;
    engine::LogCapture log;
    UIController* ui = nullptr;
    BlockController* bc = nullptr;
    PlaneController* plane = nullptr;
    Generator* generator = nullptr;
    MainCamera* rig = nullptr;
    SceneRestorer* restorer = nullptr;
};

TEST_F(SceneRestorerTest, SaveThenRestoreReproducesTheGame) {
    Open("Earth2");
    PlayABit();
    restorer->SaveScene();
    const std::string text = Stored();
    Snapshot saved = Take();
    ASSERT_GT(saved.cubes.size(), 50u);
    ASSERT_TRUE(saved.next);
    EXPECT_EQ(saved.targetRotate, 90.0f);
    EXPECT_LT(saved.yaw, 90.0f);  // still turning when saved
    EXPECT_EQ(saved.pieceSet, 1);
    EXPECT_EQ(saved.pieceSkin, 2);
    EXPECT_GE(saved.pieceColors.size(), 3u);
    EXPECT_NE(saved.pieceRotation, glm::mat3(1.0f));
    // The camera is restored at its target turn: both the pivot and the target.
    saved.yaw = 90.0f;

    Open("Earth2");
    EXPECT_TRUE(ui->Pause()) << "a resumed game waits for the first touch";
    // The score counts up from 0: one frame has passed.
    EXPECT_NEAR(ui->counters->displayedScore(), 0.05f * ui->counters->TargetScore, 1.0e-3f);
    const Snapshot restored = Take();
    EXPECT_EQ(restored.cubes, saved.cubes);
    EXPECT_EQ(restored.piece, saved.piece);
    EXPECT_EQ(restored.piecePosition, saved.piecePosition);
    EXPECT_EQ(restored.pieceRotation, saved.pieceRotation);
    EXPECT_EQ(restored.pieceColors, saved.pieceColors);
    EXPECT_EQ(restored.pieceMeshes, saved.pieceMeshes);
    EXPECT_TRUE(restored == saved);
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
    // The restored piece is the field's falling piece, and the stored game stays until the
    // next save.
    EXPECT_EQ(plane->block.get(), bc->block.get());
    EXPECT_EQ(Stored(), text);
    // Saved again unchanged, it is the same text.
    restorer->SaveScene();
    EXPECT_EQ(Stored(), text);

    // And play goes on from there: the piece drops and lands into the restored stack.
    ui->menus->TouchToPlayBtn();
    bc->TurboDown();
    const int lowered = plane->blocksLowered;
    for (int i = 0; i < 600 && plane->blocksLowered == lowered; ++i)
        app.RunFrame();
    EXPECT_EQ(plane->blocksLowered, lowered + 1);
}

TEST_F(SceneRestorerTest, ABombFallsOnInItsOwnLook) {
    Open("Tower");
    ui->menus->TouchToPlayBtn();
    Frames(5);
    Block* bomb = generator->CreateBombOnBlockPosition(bc->block.get());
    ASSERT_TRUE(bomb);
    bc->ChangeCurrentBlock(bomb);
    const Snapshot saved = Take();
    restorer->SaveScene();
    EXPECT_NE(Stored().find(R"j("BlockName":"Bombs/Classic(Clone)")j"), std::string::npos);

    Open("Tower");
    const Snapshot restored = Take();
    ASSERT_TRUE(bc->block);
    EXPECT_EQ(bc->block->Type, BlockType::Bomb);
    EXPECT_EQ(restored.piece, saved.piece);
    EXPECT_EQ(restored.piecePosition, saved.piecePosition);
    EXPECT_EQ(restored.pieceColors, saved.pieceColors);  // no skin or colour laid over it
    EXPECT_EQ(log.Count(LogLevel::Warning, ""), 0);
}

TEST_F(SceneRestorerTest, AnEmptyWellComesBackEmptyWithThePieceAtItsHeight) {
    Open("Earth2");
    ui->menus->TouchToPlayBtn();
    Frames(20);  // the piece on its way down
    ui->SetPause(true);
    const glm::vec3 at = bc->blockTransform->position();
    restorer->SaveScene();
    EXPECT_NE(Stored().find(R"("Items":[]})"), std::string::npos);
    for (bool dropItems : {false, true}) {
        SCOPED_TRACE(dropItems ? "no Items member" : "Items []");
        if (dropItems)
            EditStored([](engine::Json& doc) { doc.erase("Items"); });
        Open("Earth2");
        EXPECT_EQ(plane->Matr.Count(), 0);
        EXPECT_EQ(bc->blockTransform->position(), at);
        EXPECT_FALSE(bc->stopPosPassed);
    }
}

TEST_F(SceneRestorerTest, EachLevelKeepsItsOwnGame) {
    Open("Tower");
    PlayABit();
    ui->counters->TargetScore = 11.0f;
    restorer->SaveScene();
    Open("Earth2");
    EXPECT_EQ(ui->counters->TargetScore, 0.0f) << "Earth2 has no stored game";
    PlayABit();
    ui->counters->TargetScore = 22.0f;
    restorer->SaveScene();
    Open("Tower");
    EXPECT_EQ(ui->counters->TargetScore, 11.0f);
    EXPECT_EQ(plane->Matr.X(), 4);
    // Restarting one level deletes only its own game, and nothing stores it again before the
    // level reloads.
    ui->menus->ReloadBtn();
    restorer->SaveScene();
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::LevelSaveKey("Tower")));
    Frames(2);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::LevelSaveKey("Tower")));
    EXPECT_TRUE(Prefs::HasKey(PrefKeys::LevelSaveKey("Earth2")));
}

TEST_F(SceneRestorerTest, EveryMomentOfLeavingSaves) {
    Open("Earth2");
    ui->menus->TouchToPlayBtn();
    Frames(10);
    auto storedTime = [&] { return Serializator::DeJson("Earth2").timeToEnd; };

    app.SendPause(false);  // coming back saves nothing
    EXPECT_FALSE(Prefs::HasKey(Key()));
    app.SendPause(true);
    ASSERT_TRUE(Prefs::HasKey(Key()));
    EXPECT_EQ(storedTime(), plane->timeToEnd);
    // Play stops with it: the clock does not run on while the app is away.
    EXPECT_TRUE(ui->Pause());
    Frames(5);
    EXPECT_EQ(storedTime(), plane->timeToEnd);
    ui->menus->TouchToPlayBtn();

    // Home held during play saves on every frame, with the clock as it runs.
    engine::InputEvent home;
    home.type = engine::InputEvent::Type::KeyDown;
    home.key = engine::Key::Home;
    script.Add(app.frame() + 1, home);
    for (int i = 0; i < 3; ++i) {
        app.RunFrame();
        EXPECT_EQ(storedTime(), plane->timeToEnd) << "frame " << i;
    }
    home.type = engine::InputEvent::Type::KeyUp;
    script.Add(app.frame() + 1, home);
    Frames(3);
    EXPECT_GT(storedTime(), plane->timeToEnd);

    // A shop button saves before the level fades out.
    ui->menus->ToBoostShop();
    EXPECT_EQ(storedTime(), plane->timeToEnd);

    // The app closing saves.
    Prefs::DeleteKey(Key());
    app.SendQuit();
    EXPECT_TRUE(Prefs::HasKey(Key()));
}

TEST_F(SceneRestorerTest, AFinishedGameIsNeverSaved) {
    Open("Earth2");
    restorer->SaveScene();
    ASSERT_TRUE(Prefs::HasKey(Key()));
    ui->GameOver();
    EXPECT_FALSE(Prefs::HasKey(Key()));
    app.SendPause(true);
    restorer->SaveScene();
    app.SendQuit();
    EXPECT_FALSE(Prefs::HasKey(Key()));
}

TEST_F(SceneRestorerTest, PlayAgainDeletesTheGameAndTheNextStartIsNew) {
    Open("Earth2");
    PlayABit();
    restorer->SaveScene();
    ui->gameOverScreen->AgainBtn();
    EXPECT_FALSE(Prefs::HasKey(Key()));
    app.SendPause(true);
    EXPECT_FALSE(Prefs::HasKey(Key()));
}

TEST_F(SceneRestorerTest, QuittingBeforeTheGameBeginsKeepsTheStoredOne) {
    Prefs::SetString(PrefKeys::LevelSaveKey("Earth2"), "{\"Score\":5}");
    app.LoadSceneNow("Earth2");
    app.SendQuit();  // before the first frame: nothing has been restored yet
    EXPECT_EQ(Prefs::GetString(PrefKeys::LevelSaveKey("Earth2"), ""), "{\"Score\":5}");
}

// A stored game damaged in one way: what the restore must still make of it.
struct Damage {
    const char* name;
    std::function<void(engine::Json&)> edit;
    // What the warning says (besides the stored text it always carries).
    const char* says;
    std::function<void(SceneRestorerTest&, const Snapshot& saved)> check;
};

TEST_F(SceneRestorerTest, ADamagedGameRestoresWhatIsValid) {
    using T = SceneRestorerTest;
    const std::vector<Damage> cases = {
        {"not JSON", [](engine::Json& d) { d = "{\"Score\":12,\"Items\":[{\"inst"; },
         "it is not a JSON object",
         [](T& t, const Snapshot&) {
             EXPECT_EQ(t.plane->Matr.Count(), 0) << "a new game";
             EXPECT_EQ(t.ui->counters->TargetScore, 0.0f);
             EXPECT_TRUE(t.bc->block);
         }},
        {"cells outside the grid and taken twice",
         [](engine::Json& d) {
             d["Items"][0]["placeInArray"] = {{"x", 6.0f}, {"y", 0.0f}, {"z", 0.0f}};
             d["Items"][1]["placeInArray"] = {{"x", -1.0f}, {"y", 2.0f}, {"z", 0.0f}};
             d["Items"][2]["placeInArray"] = d["Items"][3]["placeInArray"];
             d["Items"][4]["placeInArray"] = {{"x", 1.5f}, {"y", 0.0f}, {"z", 0.0f}};
         },
         "is outside the 6x15x6 well",
         [](T& t, const Snapshot& saved) {
             EXPECT_EQ(static_cast<std::size_t>(t.plane->Matr.Count()), saved.cubes.size() - 4);
         }},
        {"skins outside the catalogue",
         [](engine::Json& d) {
             d["Items"][0]["customizationSetNum"] = 99;
             d["Items"][1]["customizationBlockNum"] = 7;
             d["BlockCustomizationSetNum"] = -3;
         },
         "does not exist; skin 0 of set",
         [](T& t, const Snapshot& saved) {
             const Snapshot now = t.Take();
             ASSERT_EQ(now.cubes.size(), saved.cubes.size());
             EXPECT_EQ(now.cubes[0].set, 0);
             EXPECT_EQ(now.cubes[0].skin, 0);
             EXPECT_EQ(now.cubes[1].set, saved.cubes[1].set);
             EXPECT_EQ(now.cubes[1].skin, 0);
             EXPECT_EQ(now.pieceSet, 0);
             EXPECT_EQ(now.cubes[0].color, saved.cubes[0].color);
         }},
        {"a piece template that does not exist",
         [](engine::Json& d) { d["BlockName"] = "Dodecahedron(Clone)"; },
         "there is no piece template Figures/Dodecahedron",
         [](T& t, const Snapshot& saved) {
             // The stored next piece falls now, and a new one is next.
             ASSERT_TRUE(t.bc->block && saved.next);
             const auto& figures = t.generator->levelFigureSet->blockFigures;
             EXPECT_EQ(t.bc->block->templatePath,
                       figures[static_cast<size_t>(saved.next->figureNum)].prefab->name);
             EXPECT_FALSE(t.bc->stopPosPassed);
             EXPECT_GT(t.bc->SpeedFall, 0.0f);
             EXPECT_EQ(t.plane->block.get(), t.bc->block.get());
             EXPECT_EQ(static_cast<std::size_t>(t.plane->Matr.Count()), saved.cubes.size());
         }},
        {"a next piece that does not fit the figure set",
         [](engine::Json& d) { d["nextBlock"]["figureNum"] = 40; }, "nextBlock: figure 40",
         [](T& t, const Snapshot&) {
             ASSERT_TRUE(t.generator->tempNextBlock);
             EXPECT_LT(t.generator->tempNextBlock->figureNum,
                       static_cast<int>(t.generator->levelFigureSet->blockFigures.size()));
         }},
        {"a piece outside the walls", [](engine::Json& d) { d["BlockPosition"]["x"] = 40.5f; },
         "does not fit the well",
         [](T& t, const Snapshot&) {
             ASSERT_TRUE(t.bc->blockTransform);
             EXPECT_LT(t.bc->blockTransform->position().x, 6.0f);
         }},
        {"missing members",
         [](engine::Json& d) {
             d.erase("timeToEnd");
             d.erase("SpeedFall");
             d.erase("nextBlock");
         },
         "missing SpeedFall, timeToEnd, nextBlock",
         [](T& t, const Snapshot& saved) {
             EXPECT_EQ(t.plane->timeToEnd, 120.0f) << "the level's start time, not 0";
             EXPECT_EQ(t.bc->SpeedFall, 3.0f) << "the level's first speed, not 0";
             EXPECT_TRUE(t.generator->tempNextBlock);
             EXPECT_EQ(t.ui->counters->TargetScore, saved.score);
         }},
        // Numbers no game reaches: a clock that never runs out, a piece count that wraps at
        // the next landing, layers and a score no count of pieces makes, a piece falling
        // through the floor. Each comes back to the top of what the other counters allow.
        {"numbers beyond what a game reaches",
         [](engine::Json& d) {
             d["timeToEnd"] = 1e38f;
             d["blocksLowered"] = 2147483647;
             d["Score"] = 3e38f;
             d["SpeedFall"] = 1e30f;
         },
         "timeToEnd: 1e+38 is above ",
         [](T& t, const Snapshot& saved) {
             EXPECT_EQ(t.plane->blocksLowered, SceneRestorer::kMostPieces);
             EXPECT_EQ(t.plane->filledLayer, saved.filledLayer);
             const float bonus = t.plane->levelSetting->layerTimeBonus;
             EXPECT_GT(t.plane->timeToEnd, saved.timeToEnd);
             EXPECT_LE(t.plane->timeToEnd, 120.0f + 3.0f * 1.5f * bonus) << "3 layers cleared";
             EXPECT_LT(t.ui->counters->TargetScore, 1e8f);
             EXPECT_GT(t.ui->counters->TargetScore, saved.score);
             EXPECT_EQ(t.bc->SpeedFall, t.bc->startSpeedFall) << "the quick drop, the fastest";
             EXPECT_EQ(t.ui->counters->moneyReceived, saved.money);
         }},
        {"counters the others cannot have made, and a clock run out",
         [](engine::Json& d) {
             d["filledLayer"] = 2000000000;
             d["timeToEnd"] = 0.0f;
             d["moneyReceived"] = 1e30f;
         },
         "filledLayer: 2000000000 is above ",
         [](T& t, const Snapshot& saved) {
             const int cells = 6 * 15 * 6;
             EXPECT_LE(t.plane->filledLayer, (saved.blocksLowered * 5 + cells) / 36 + 1);
             EXPECT_GE(t.plane->filledLayer, saved.filledLayer);
             EXPECT_EQ(t.plane->timeToEnd, 120.0f) << "the level's start time";
             // At most a third of the well's cells for each layer cleared.
             const float most = static_cast<float>(t.plane->filledLayer) * cells / 3.0f;
             EXPECT_NEAR(t.ui->counters->moneyReceived, most, most * 0.002f);
         }},
        {"wrong types and a camera between quarters",
         [](engine::Json& d) {
             d["Score"] = "lots";
             d["CameraRot"]["y"] = 100.0f;
             d["CameraPos"]["y"] = 1e30f;
             d["BlockRotation"] = {{"x", 0.3f}, {"y", 0.0f}, {"z", 0.0f}, {"w", 0.95f}};
         },
         "Score: must be a number",
         [](T& t, const Snapshot& saved) {
             EXPECT_EQ(t.ui->counters->TargetScore, 0.0f);
             EXPECT_EQ(t.bc->targetRotate, 90.0f);
             EXPECT_EQ(t.rig->node()->position().y, t.rig->startCameraHeight);
             EXPECT_EQ(Rounded(t.bc->blockTransform->rotation()), glm::mat3(1.0f));
             EXPECT_EQ(static_cast<std::size_t>(t.plane->Matr.Count()), saved.cubes.size());
         }},
    };
    Open("Earth2");
    PlayABit();
    restorer->SaveScene();
    const std::string good = Stored();
    const Snapshot saved = Take();
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetString(Key(), good);
        EditStored(c.edit);
        const std::string damaged = Stored();
        log.Clear();
        Open("Earth2");
        EXPECT_EQ(log.Count(LogLevel::Warning, c.says), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning, "Stored text: " + damaged), 1);
        c.check(*this, saved);
        // The game is live: it plays on and saves again.
        ui->menus->TouchToPlayBtn();
        Frames(3);
        restorer->SaveScene();
        EXPECT_TRUE(Serializator::FromJson(Stored(), *std::make_unique<GameState>()).whole());
    }
}

// What a game earned is held against what its cleared layers can pay with the multipliers of
// the session it resumes in: the money multiplier boost's share counts.
TEST_F(SceneRestorerTest, EarningsAreCheckedAgainstWhatTheClearedLayersPay) {
    struct Case {
        int multiplierLevel;
        float money;  // in thirds of the well's cells per cleared layer (what one layer pays)
        bool kept;
    };
    const Case cases[] = {{0, 1.0f, true}, {0, 1.5f, false}, {3, 1.5f, true}, {3, 1.7f, false}};
    Open("Earth2");
    PlayABit();
    restorer->SaveScene();
    const std::string good = Stored();
    const float layerPays = static_cast<float>(plane->Matr.cellCount()) / 3.0f;
    const float layers = static_cast<float>(plane->filledLayer);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "multiplier level " << c.multiplierLevel << ", money " << c.money);
        // The boosts the player has, which the level stores as it closes.
        BoostController* boosts = app.scene()->FindObjectOfType<BoostController>();
        BoostsDocument::Get<BoostWithLevels>(boosts->boostItems,
                                             BoostNameConstants::MoneyMultiplier)
            ->currentLevel = c.multiplierLevel;
        const float money = c.money * layers * layerPays;
        Prefs::SetString(Key(), good);
        EditStored([&](engine::Json& d) { d["moneyReceived"] = money; });
        log.Clear();
        Open("Earth2");
        EXPECT_EQ(log.Count(LogLevel::Warning, "moneyReceived: "), c.kept ? 0 : 1);
        if (c.kept)
            EXPECT_EQ(ui->counters->moneyReceived, money);
        else
            EXPECT_LT(ui->counters->moneyReceived, money);
    }
}

// Money a clearing earns goes into the store with the game that earned it: a player killed at
// any moment of a run of clearings, with the game also saved now and then as leaving saves it,
// resumes a game whose earnings are what the balance grew by, never money kept from play the
// resumed game has undone (and would pay again). Each round kills the player at another
// moment.
TEST_F(SceneRestorerTest, AKillAtAnyMomentResumesTheEarningsTheBalanceHolds) {
    constexpr float kStart = 100.0f;
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        const long cleared = KillWhileItWorks(
            [&](const std::function<void(long)>& report) {
                if (!Prefs::OpenDataDir(dir.path()))
                    _exit(2);
                Prefs::SetFloat(PrefKeys::Money, kStart);
                Open("Earth2");
                ui->menus->TouchToPlayBtn();
                for (long n = 1;; ++n) {
                    ClearingLanding();
                    app.RunFrame();
                    if (n % 3 == 0)
                        restorer->SaveScene();  // as the app going to the background does
                    report(n);
                }
            },
            4 + round * 3, std::chrono::microseconds(round * 731));
        ASSERT_GE(cleared, 4);

        ASSERT_TRUE(Prefs::OpenDataDir(dir.path()));
        Open("Earth2");
        const float balanceGrew = PrefKeys::Money.Get() - kStart;
        EXPECT_GT(balanceGrew, 0.0f);
        EXPECT_EQ(ui->counters->moneyReceived, balanceGrew) << cleared << " layers cleared";
        Prefs::SetStore(nullptr);
    }
}

}  // namespace
}  // namespace game
