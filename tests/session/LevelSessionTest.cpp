// The session controller in a real level scene: the player's commands reach the falling piece
// only while play runs, the desktop keys and a tap go through the same commands.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/LangGroupConstants.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/RewardedVideo.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"
#include "scenes/LevelScene.h"
#include "scenes/Scenes.h"
#include "session/CommandRelay.h"
#include "session/DownMenuButtons.h"
#include "session/DownMenuPanel.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/NextPiecePreview.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/ShopBtnSubMenu.h"
#include "session/UIController.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

class LevelSessionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        RegisterShopScenes();
    }
    void SetUp() override {
        engine::Random::SetSeed(99);
        app.AddInputSource(&script);
    }
    void Open(const char* level) {
        app.LoadSceneNow(level);
        app.RunFrame();
        ui = app.scene()->FindObjectOfType<UIController>();
        bc = app.scene()->FindObjectOfType<BlockController>();
        ASSERT_TRUE(ui && bc && bc->blockTransform);
        EventManager::StartListening(
            "MoveBlock",
            EventListener::Make(static_cast<const void*>(this), "moves",
                                [this](engine::Object*, const EventArgs&) { ++moves; }));
    }
    // Runs frames until the piece hangs at its waiting height.
    void RunToWaitingPiece() {
        for (int i = 0; i < 600 && !(bc->stopPosPassed && bc->SpeedFall == 0.0f); ++i)
            app.RunFrame();
        ASSERT_TRUE(bc->stopPosPassed);
    }
    glm::vec3 PiecePosition() const { return bc->blockTransform->position(); }
    // Moves right or left, whichever the walls allow; true when the piece moved.
    bool TrySideMoves() {
        const glm::vec3 before = PiecePosition();
        ui->commands->MoveBlock(0);
        if (PiecePosition() == before)
            ui->commands->MoveBlock(1);
        return PiecePosition() != before;
    }
    void Key(long frame, engine::Key key) {
        engine::InputEvent down;
        down.type = engine::InputEvent::Type::KeyDown;
        down.key = key;
        script.Add(frame, down);
        engine::InputEvent up = down;
        up.type = engine::InputEvent::Type::KeyUp;
        script.Add(frame + 1, up);
    }

    // Taps a widget of the play screen by node name, the way a player does.
    void TapWidget(const char* name) {
        engine::Node* n = app.scene()->FindNode(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, n)) << name;
        for (int i = 0; i < 3; ++i)
            app.RunFrame();
    }

    engine::ScriptedInput script;
    engine::Application app;
    UIController* ui = nullptr;
    BlockController* bc = nullptr;
    int moves = 0;
};

TEST_F(LevelSessionTest, CommandsReachThePieceOnlyWhilePlayRuns) {
    Open("Tower");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastLoadedLevel, ""), "Tower");
    EXPECT_TRUE(ui->Pause());
    const glm::vec3 start = PiecePosition();
    const float startTarget = bc->targetRotate;
    ui->commands->MoveBlock(0);
    ui->commands->MoveBlock(1);
    ui->commands->RotateCamera(true);
    ui->commands->AcceleratedFall();
    EXPECT_EQ(PiecePosition(), start);
    EXPECT_EQ(bc->targetRotate, startTarget);
    EXPECT_EQ(moves, 0);
    for (int i = 0; i < 30; ++i)
        app.RunFrame();
    EXPECT_EQ(PiecePosition(), start);  // paused: the piece does not even fall

    ui->menus->TouchToPlayBtn();
    RunToWaitingPiece();
    EXPECT_TRUE(TrySideMoves());
    EXPECT_EQ(moves, 1);
    ui->commands->RotateCamera(true);
    EXPECT_EQ(bc->targetRotate, startTarget + 90.0f);
    ui->commands->AcceleratedFall();
    EXPECT_EQ(bc->SpeedFall, bc->startSpeedFall);

    ui->SetPause(true);
    EXPECT_FALSE(TrySideMoves());
}

TEST_F(LevelSessionTest, TapStartsPlayAndDesktopKeysUseTheSameCommands) {
    Open("Earth2");
    engine::InputEvent tap;
    tap.type = engine::InputEvent::Type::Down;
    tap.position = {0.5f, 0.55f};
    const long f = app.frame();
    script.Add(f + 1, tap);
    tap.type = engine::InputEvent::Type::Up;
    script.Add(f + 2, tap);
    for (int i = 0; i < 4; ++i)
        app.RunFrame();
    EXPECT_FALSE(ui->Pause());

    RunToWaitingPiece();
    const float target = bc->targetRotate;
    const long g = app.frame();
    Key(g + 1, engine::Key::Q);  // camera left
    Key(g + 3, engine::Key::E);  // and back right
    app.RunFrame();
    app.RunFrame();
    EXPECT_EQ(bc->targetRotate, target + 90.0f);
    app.RunFrame();
    app.RunFrame();
    EXPECT_EQ(bc->targetRotate, target);
    const int before = moves;
    Key(app.frame() + 1, engine::Key::Right);
    Key(app.frame() + 3, engine::Key::Left);
    for (int i = 0; i < 4; ++i)
        app.RunFrame();
    EXPECT_GE(moves, before + 1);  // one of the two is always inside the walls
    Key(app.frame() + 1, engine::Key::Space);
    app.RunFrame();
    EXPECT_EQ(bc->SpeedFall, bc->startSpeedFall);
}

TEST_F(LevelSessionTest, BackKeyPausesAndTheShopMenuLeadsToAShopAndBackThroughTheFader) {
    Open("Earth2");
    TapWidget("TouchToPlay");
    ASSERT_FALSE(ui->Pause());
    auto* shop = app.scene()->FindObjectOfType<ShopBtnSubMenu>();
    ASSERT_NE(shop, nullptr);

    Key(app.frame() + 1, engine::Key::Escape);  // the back key opens the pause menu
    app.RunFrame();
    EXPECT_TRUE(ui->Pause());
    EXPECT_TRUE(ui->menus->downMenu->shown());
    EXPECT_TRUE(ui->menus->reloadStartPlay());
    app.RunFrame();
    for (int i = 0; i < 30; ++i)  // the bar slides in
        app.RunFrame();

    TapWidget("ShopBtn");
    EXPECT_TRUE(shop->subMenuShowed());
    TapWidget("ShopBtn");  // a second press folds it away
    EXPECT_FALSE(shop->subMenuShowed());
    TapWidget("ShopBtn");
    for (int i = 0; i < 30; ++i)
        app.RunFrame();
    TapWidget("Planets");
    for (int i = 0; i < 120 && app.sceneName() != "PlanetShop"; ++i)
        app.RunFrame();
    EXPECT_EQ(app.sceneName(), "PlanetShop");
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastLoadedLevel, ""), "Earth2");

    // The shop's back button fades back to the level it was entered from.
    app.RunFrame();
    TapWidget("BackButton");
    EXPECT_EQ(app.sceneName(), "PlanetShop");  // the fade comes first
    for (int i = 0; i < 120 && app.sceneName() != "Earth2"; ++i)
        app.RunFrame();
    EXPECT_EQ(app.sceneName(), "Earth2");
}

TEST_F(LevelSessionTest, TheShareTextNamesThePlanetByItsTitle) {
    Open("TrappistH");
    engine::Prefs::SetInt(PrefKeys::RecordKey("TrappistH"), 120);
    engine::LogCapture log;
    app.scene()->FindObjectOfType<DownMenuButtons>()->ShareBtn();
    const std::string title = AutoLang::getText(LangGroupConstants::Planets, "TrappistH");
    EXPECT_NE(title, "TrappistH");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, " " + title + ": 120!"), 1);
}

TEST_F(LevelSessionTest, PlayAgainStartsTheReloadedLevelAtOnce) {
    Open("TrappistH");
    ui->menus->TouchToPlayBtn();
    ui->GameOver();
    EXPECT_TRUE(ui->Pause());
    EXPECT_EQ(GameOverScreen::GetGamesPlayed(), 1);
    ui->gameOverScreen->AgainBtn();
    const engine::Ref<UIController> old = ui;  // reads empty once the level has reloaded
    for (int i = 0; i < 240 && old; ++i)
        app.RunFrame();
    ASSERT_FALSE(old);
    app.RunFrame();
    UIController* again = app.scene()->FindObjectOfType<UIController>();
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->Pause());  // no touch-to-play wait after play again
    EXPECT_FALSE(UIController::gameLoadedFromSave());
}

TEST_F(LevelSessionTest, TheRatingPromptWaitsUntilTheResultHasBeenSeen) {
    engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
    engine::Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 150);
    Open("Earth2");
    ui->menus->TouchToPlayBtn();
    ui->counters->TargetScore = 450.0f;  // a new record over 200, the first time: the prompt comes
    ui->GameOver();
    engine::Node* prompt = app.scene()->FindNode("DoYouLike");
    engine::Node* rate = app.scene()->FindNode("RateNow");
    ASSERT_TRUE(prompt && rate && ui->gameOverScreen->gameOverPanel);
    ASSERT_TRUE(prompt->activeSelf());
    auto* fade = prompt->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(fade, nullptr);
    const auto promptTakesTouches = [&] {
        const engine::Node* hit = engine::Canvas::Raycast(engine::UiTesting::ScreenCentre(rate));
        return hit == rate;
    };
    // While the score counts and the stars pop in, the prompt is neither seen nor touched.
    int frames = 0;
    for (;
         frames < 900 && std::nearbyint(ui->gameOverScreen->gameOverPanel->countedScore()) < 450.0f;
         ++frames) {
        app.RunFrame();
        ASSERT_EQ(fade->alpha, 0.0f) << "frame " << frames;
        ASSERT_FALSE(promptTakesTouches()) << "frame " << frames;
    }
    ASSERT_EQ(std::nearbyint(ui->gameOverScreen->gameOverPanel->countedScore()), 450.0f);
    EXPECT_GT(frames, 60);  // the count takes its time
    for (int i = 0; i < 90; ++i)
        app.RunFrame();
    EXPECT_EQ(fade->alpha, 1.0f);
    EXPECT_TRUE(promptTakesTouches());
    EXPECT_TRUE(app.scene()->FindNode("NewRecord")->activeInHierarchy());
    // Shown, it hides nothing of the result: it lies clear of the panel with the record's badge
    // and the stars.
    const auto rect = [&](const char* name) {
        return engine::RectTransform::Of(app.scene()->FindNode(name))->ScreenRect();
    };
    const engine::UiRect card = rect("DoYouLike"), panel = rect("GameOverMenu");
    EXPECT_EQ(engine::UiRect::Intersect(card, panel).width *
                  engine::UiRect::Intersect(card, panel).height,
              0.0f);
    // The shop menu opened under the panel lifts it into the card's room: the card gives way.
    TapWidget("ShopBtn");
    EXPECT_FALSE(prompt->activeSelf());
}

// Without a bonus to offer the panel is shorter and "play again" closes up under the rows; with
// one, using the offer moves nothing: a line in its place says how the video ended (and no
// tooltip tells of an offer that is gone), so a second tap where the offer was does not land on
// "play again".
TEST_F(LevelSessionTest, TheVideoOfferLeavesItsPlaceToTheLineThatSaysHowItEnded) {
    engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
    AutoLang::Initialize(AutoLang::GameLanguage::English);
    const auto rect = [&](const char* name) {
        engine::Node* n = app.scene()->FindNode(name);
        EXPECT_NE(n, nullptr) << name;
        return n ? engine::RectTransform::Of(n)->ScreenRect() : engine::UiRect{};
    };
    const auto top = [](const engine::UiRect& r) { return r.y + r.height; };
    const auto endGame = [&](float money) {
        Open("Earth2");
        ui->menus->TouchToPlayBtn();
        ui->counters->AddMoney(money);
        ui->GameOver();
        for (int i = 0; i < 30; ++i)
            app.RunFrame();
    };

    endGame(0.0f);
    ASSERT_FALSE(ui->gameOverScreen->gameOverPanel->videoOffered());
    EXPECT_NEAR(rect("CoinsEarned").y - top(rect("AgainBtn")), 20.0f * 0.5f, 2.0f)
        << "no hole where no offer is";

    auto& video = static_cast<engine::LocalRewardedVideo&>(engine::RewardedVideo::Get());
    const std::pair<engine::LocalRewardedVideo::Outcome, const char*> outcomes[] = {
        {engine::LocalRewardedVideo::Outcome::Finish, "Video bonus received: +30"},
        {engine::LocalRewardedVideo::Outcome::Skip, "Video skipped: no bonus this time"},
        {engine::LocalRewardedVideo::Outcome::Fail, "The video could not be shown"}};
    for (const auto& [outcome, line] : outcomes) {
        SCOPED_TRACE(line);
        video.SetOutcome(outcome);
        endGame(40.0f);  // a bonus of 30 to offer
        ASSERT_TRUE(ui->gameOverScreen->gameOverPanel->videoOffered());
        const engine::UiRect panel = rect("GameOverMenu"), offer = rect("VideoAdsBtn"),
                             again = rect("AgainBtn");
        EXPECT_GT(offer.y, top(again));
        TapWidget("VideoAdsBtn");
        for (int i = 0; i < 10; ++i)
            app.RunFrame();
        EXPECT_FALSE(ui->gameOverScreen->gameOverPanel->videoOffered());
        EXPECT_EQ(rect("GameOverMenu"), panel);
        EXPECT_EQ(rect("AgainBtn"), again);  // nothing moved under the finger
        engine::Node* result = app.scene()->FindNode("VideoResult");
        ASSERT_TRUE(result && result->activeInHierarchy());
        EXPECT_EQ(result->GetComponent<engine::Text>()->text(), line);
        EXPECT_TRUE(rect("VideoResult").Contains(offer.centre()));
        EXPECT_EQ(Tooltips::Instance()->shownCount(), 0);
    }
    video.SetOutcome(engine::LocalRewardedVideo::Outcome::Viewer);
}

TEST_F(LevelSessionTest, PreviewShowsOneInertCopyOfTheNextPiece) {
    Open("Earth2");
    auto* preview = app.scene()->FindObjectOfType<NextPiecePreview>();
    ASSERT_NE(preview, nullptr);
    auto expectOneInertCopy = [&] {
        ASSERT_EQ(preview->node()->childCount(), 1u);
        engine::Node* copy = preview->node()->child(0);
        EXPECT_EQ(copy->GetComponent<Block>(), nullptr);  // it never registers with the field
        ASSERT_GT(copy->childCount(), 0u);
        for (engine::Node* cube : copy->children()) {
            auto* r = cube->GetComponent<engine::MeshRenderer>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->layer, preview->layer);  // seen by the preview camera only
            EXPECT_FALSE(r->castShadows);
        }
    };
    expectOneInertCopy();
    const engine::Ref<engine::Node> shown = preview->node()->child(0);

    ui->menus->TouchToPlayBtn();
    RunToWaitingPiece();
    // The landed piece's node is gone or no longer the falling one once the next piece comes.
    const engine::Ref<engine::Node> falling = bc->blockTransform;
    ui->commands->AcceleratedFall();
    for (int i = 0; i < 600 && falling && bc->blockTransform == falling; ++i)
        app.RunFrame();
    ASSERT_TRUE(bc->blockTransform && bc->blockTransform != falling);
    EXPECT_FALSE(shown);  // the previous copy is gone
    expectOneInertCopy();
}

TEST_F(LevelSessionTest, ThePreviewShowsABombWithItsFuseAndSparkOnItsOwnLayer) {
    Open("Earth2");
    auto* preview = app.scene()->FindObjectOfType<NextPiecePreview>();
    ASSERT_NE(preview, nullptr);
    preview->Show(engine::Resources::Load("Bombs/Classic"), Color32(255, 255, 255, 255), false,
                  nullptr, "");
    app.RunFrame();
    ASSERT_EQ(preview->node()->childCount(), 1u);
    std::vector<engine::MeshRenderer*> meshes;
    preview->node()->child(0)->GetComponentsInChildren(meshes);
    std::vector<engine::SpriteRenderer*> sprites;
    preview->node()->child(0)->GetComponentsInChildren(sprites);
    EXPECT_GE(meshes.size(), 2u);   // the body and the fuse
    EXPECT_GE(sprites.size(), 1u);  // the spark
    for (engine::MeshRenderer* r : meshes)
        EXPECT_EQ(r->layer, preview->layer);
    for (engine::SpriteRenderer* s : sprites)
        EXPECT_EQ(s->layer, preview->layer);
}

}  // namespace
}  // namespace game
