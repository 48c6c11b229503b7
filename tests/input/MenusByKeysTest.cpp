// The game's screens with the keyboard and with a game controller alone, the way a player
// without a touch screen goes through them: the focus is moved with the arrows or the d-pad to
// the widget wanted and pressed with Enter, Space or A; the back key is Escape or Start.
// Touches are covered by the screens' own tests; here no touch is used.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/AuthoredData.h"
#include "core/CameraShake.h"
#include "core/PrefKeys.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/GamesService.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/WebOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFocus.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "scenes/Scenes.h"
#include "services/SponsorScreen.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/LeaderboardScreen.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/SettingsMenu.h"
#include "session/Tutorial.h"
#include "session/TutorialLauncher.h"
#include "session/TutorialPage.h"
#include "session/TutorialPresets.h"
#include "session/TutorialTemplates.h"
#include "session/UIController.h"
#include "shops/BoostPanel.h"
#include "shops/BoostShopController.h"
#include "shops/BuyableBoostItem.h"
#include "shops/LevelShop.h"
#include "ui/ConfirmDialog.h"

namespace game {
namespace {

using engine::InputEvent;
using engine::Key;
using engine::PadButton;
using engine::UiFocus;

class MenusByKeysTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PrepareLevelScenes());
        RegisterShopScenes();
    }
    void SetUp() override {
        ResetForLevelScene(3);
        app.AddInputSource(&script);
    }
    void TearDown() override { engine::Prefs::SetStore(nullptr); }

    void Open(const char* scene) {
        app.LoadSceneNow(scene);
        Frames(60);
        ui = app.scene()->FindObjectOfType<UIController>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    engine::Node* Find(const std::string& name) {
        engine::Node* n = app.scene() ? app.scene()->FindNode(name) : nullptr;
        return n ? n : app.persistent().FindNode(name);
    }
    void Press(Key key) {
        script.Press(app.frame() + 1, key);
        Frames(4);
    }
    void Press(PadButton button) {
        script.Press(app.frame() + 1, button);
        Frames(4);
    }
    std::string Focused() {
        const engine::Selectable* s = UiFocus::focused();
        return s ? s->node()->name() : "";
    }
    // Moves the focus to the widget named `name` with direction presses, each towards it along
    // the way that is farther; false when a dozen presses do not get there.
    bool MoveTo(const std::string& name, bool pad) { return MoveTo(Find(name), pad); }
    bool MoveTo(engine::Node* target, bool pad) {
        if (!target)
            return false;
        for (int i = 0; i < 12; ++i) {
            const engine::Selectable* now = UiFocus::focused();
            if (now && now->node() == target)
                return true;
            glm::vec2 d{0.0f, -1.0f};
            if (now) {
                d = engine::RectTransform::Of(target)->ScreenRect().centre() -
                    engine::RectTransform::Of(now->node())->ScreenRect().centre();
            }
            const bool across = std::fabs(d.x) > std::fabs(d.y);
            if (pad)
                Press(across ? (d.x > 0 ? PadButton::DPadRight : PadButton::DPadLeft)
                             : (d.y > 0 ? PadButton::DPadUp : PadButton::DPadDown));
            else
                Press(across ? (d.x > 0 ? Key::Right : Key::Left)
                             : (d.y > 0 ? Key::Up : Key::Down));
        }
        const engine::Selectable* now = UiFocus::focused();
        return now && now->node() == target;
    }
    // The restart button of the pause menu.
    engine::Node* Restart() {
        engine::Node* holder = Find("ReloadButton");
        return holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
    }

    engine::ScriptedInput script;
    engine::Application app;
    UIController* ui = nullptr;
};

// The keyboard: Enter starts play, Escape pauses; the restart asks first, Enter answers "cancel"
// at first and the restart goes ahead from its own button; the settings open, a list opens,
// picks and closes, and Escape leaves the settings.
TEST_F(MenusByKeysTest, TheKeyboardGoesThroughTheLevelsMenus) {
    Open("Earth2");
    ASSERT_TRUE(ui && ui->Pause());
    Press(Key::Enter);
    ASSERT_FALSE(ui->Pause());
    Press(Key::Escape);
    Frames(30);
    ASSERT_TRUE(ui->Pause());

    ASSERT_TRUE(MoveTo(Restart(), false));  // the restart button of the pause menu
    Press(Key::Enter);
    Frames(20);
    ConfirmDialog* dialog = ui->menus->restartDialog.get();
    ASSERT_TRUE(dialog && dialog->isOpen());
    EXPECT_EQ(Focused(), "Cancel");  // the safe answer first
    Press(Key::Enter);
    EXPECT_FALSE(dialog->isOpen());
    Frames(20);
    ASSERT_TRUE(MoveTo(Restart(), false));
    Press(Key::Enter);
    Frames(20);
    ASSERT_TRUE(dialog->isOpen());
    Press(Key::Escape);  // the back key cancels too
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(ui->Pause());

    ASSERT_TRUE(MoveTo("SettingsBtn", false));
    Press(Key::Space);
    Frames(30);
    SettingsMenu* settings = ui->menus->settingsMenu.get();
    ASSERT_TRUE(settings && settings->isOpen());
    ASSERT_TRUE(MoveTo("ControlMode", false));
    auto* list = Find("ControlMode")->GetComponent<engine::Dropdown>();
    const int before = list->value();
    Press(Key::Enter);
    ASSERT_TRUE(list->isOpen());
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Enter);
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(list->value(), before + 1);
    EXPECT_TRUE(settings->isOpen());
    Press(Key::Escape);
    Frames(30);
    EXPECT_FALSE(settings->isOpen());

    // The restart confirmed: the level opens afresh.
    ASSERT_TRUE(MoveTo(Restart(), false));
    Press(Key::Enter);
    Frames(20);
    const engine::Ref<UIController> old = ui;
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Confirm");
    Press(Key::Enter);
    Frames(5);
    EXPECT_FALSE(old);
}

// A controller: A confirms the tutorial's pages once they have been up a moment (an A pressed
// as a page opens does not), answers the rating prompt and plays again.
TEST_F(MenusByKeysTest, AControllerConfirmsPagesAnswersThePromptAndPlaysAgain) {
    std::string error;
    TutorialTemplates::Register();
    ASSERT_TRUE(TutorialPresets::Load(&error)) << error;
    Open("Earth2");
    Press(PadButton::A);  // starts play
    ASSERT_FALSE(ui->Pause());
    ui->menus->tutorialLauncher->CreateTutorial("SimpleTutorial");
    Frames(2);
    auto* tutorial = ui->menus->tutorialLauncher->tutorial()->GetComponent<Tutorial>();
    auto page = [&] {
        return ui->menus->tutorialLauncher->tutorial()->GetComponentInChildren<TutorialPage>();
    };
    ASSERT_TRUE(page() && ui->Pause());
    Press(PadButton::A);  // too soon after the page opened
    EXPECT_FALSE(page()->confirmed());
    Frames(40);
    Press(PadButton::A);
    EXPECT_TRUE(page()->confirmed());
    EXPECT_FALSE(ui->Pause());
    tutorial->ShowPage(nullptr, {});
    Frames(40);
    Press(Key::Space);  // the keyboard confirms a page as well
    EXPECT_TRUE(page()->confirmed());
    engine::Destroy(ui->menus->tutorialLauncher->tutorial());
    Frames(2);

    // A new record over 200: the rating prompt comes once the result has been seen.
    auto* web = new engine::LocalWebOpener;
    engine::WebOpener::Set(std::unique_ptr<engine::WebOpener>(web));
    engine::Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 150);
    ui->counters->TargetScore = 450.0f;
    ui->GameOver();
    engine::Node* prompt = Find("DoYouLike");
    for (int i = 0;
         i < 900 && !UiFocus::IsReachable(Find("RateNow")->GetComponent<engine::Selectable>()); ++i)
        app.RunFrame();
    Frames(40);
    ASSERT_TRUE(MoveTo("RateNow", true));
    Press(PadButton::A);
    EXPECT_EQ(web->opened().size(), 1u);
    EXPECT_FALSE(prompt->activeSelf());

    ASSERT_TRUE(MoveTo("AgainBtn", true));
    Press(PadButton::A);
    EXPECT_TRUE(UIController::gameLoadedFromSave());  // the level reloads and plays at once
}

// The screens over the level take a controller too: the leaderboard opens and closes with A,
// the video offer starts the sponsor screen, whose skip A presses once it is offered.
TEST_F(MenusByKeysTest, TheLeaderboardAndTheSponsorScreenTakeAController) {
    auto games = std::make_unique<engine::LocalGamesService>();
    LeaderboardScreen::Install(*games);
    games->Authenticate(nullptr);
    engine::GamesService::Set(std::move(games));
    auto video = std::make_unique<engine::LocalRewardedVideo>();
    SponsorScreen::Install(*video);
    engine::RewardedVideo::Set(std::move(video));
    Open("Earth2");
    ASSERT_TRUE(MoveTo("RecordsBtn", true));
    Press(PadButton::A);
    Frames(30);
    ASSERT_NE(Find("Leaderboard"), nullptr);
    ASSERT_TRUE(Find("Leaderboard")->activeInHierarchy());
    Press(PadButton::A);  // its one button: close
    Frames(30);
    EXPECT_TRUE(!Find("Leaderboard") || !Find("Leaderboard")->activeInHierarchy());

    Press(PadButton::A);  // play
    ui->counters->AddMoney(40.0f);
    ui->GameOver();
    Frames(120);
    ASSERT_TRUE(MoveTo("VideoAdsBtn", true));
    Press(PadButton::A);
    Frames(30);
    ASSERT_TRUE(Find("SponsorScreen") && Find("SponsorScreen")->activeInHierarchy());
    Frames(150);  // the skip comes after two seconds
    ASSERT_TRUE(MoveTo("SkipBtn", true));
    Press(PadButton::A);
    Frames(30);
    engine::Node* result = Find("VideoResult");
    ASSERT_TRUE(result && result->activeInHierarchy());
}

// A controller in the shops: the action button is focused first; left and right on it bring in
// the neighbouring planet; down the boost list the focus scrolls the list; A buys; Start leads
// back to the level.
TEST_F(MenusByKeysTest, AControllerMovesInTheShops) {
    engine::Prefs::SetFloat(PrefKeys::Money, 1000.0f);
    engine::Prefs::SetString(PrefKeys::LastLoadedLevel, "Earth2");
    Open("PlanetShop");
    auto* planets = app.scene()->FindObjectOfType<LevelShop>();
    ASSERT_NE(planets, nullptr);
    Press(PadButton::DPadRight);  // the first press finds the action
    EXPECT_EQ(Focused(), "BuyBtn");
    Press(PadButton::DPadRight);
    Frames(120);
    EXPECT_EQ(planets->SelectPlanetNum, 2);
    Press(PadButton::DPadLeft);
    Frames(120);
    EXPECT_EQ(planets->SelectPlanetNum, 1);
    ASSERT_TRUE(MoveTo("BoostShopBtn", true));
    Press(PadButton::A);
    Frames(60);
    ASSERT_EQ(app.sceneName(), "BoostShop");

    auto* boosts = app.scene()->FindObjectOfType<BoostShopController>();
    auto* scroll = app.scene()->FindObjectOfType<engine::ScrollRect>();
    ASSERT_TRUE(boosts && scroll);
    const float top = scroll->content->anchoredPosition.y;
    for (int i = 0; i < 12; ++i)
        Press(PadButton::DPadDown);
    EXPECT_GT(scroll->content->anchoredPosition.y, top + 100.0f) << "the list followed the focus";
    ASSERT_TRUE(MoveTo("Boost0", true));  // the bomb's panel, back at the top
    Press(PadButton::DPadRight);          // its buy button
    Press(PadButton::A);
    EXPECT_EQ(dynamic_cast<BuyableBoostItem&>(*boosts->boostsPanel.front()->item).count, 1);
    Press(PadButton::Start);
    Frames(90);
    EXPECT_EQ(app.sceneName(), "Earth2");
}

}  // namespace
}  // namespace game
