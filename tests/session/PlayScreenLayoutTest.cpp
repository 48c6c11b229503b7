// Every screen a player reaches in a level, in both languages and on a small phone, a larger one
// and a landscape window: no two widgets overlap, every text fits its box at a readable size,
// nothing reaches off the screen and every button is large enough for a finger. The check walks
// whatever is visible, so parts other builders add to the play screen are checked with it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AuthoredData.h"
#include "core/CameraShake.h"
#include "core/CoreResources.h"
#include "core/DailyProgress.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/render/Fonts.h"
#include "platform/services/GamesService.h"
#include "platform/services/RewardedVideo.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiTesting.h"
#include "scenes/LevelScene.h"
#include "services/PlayGamesScript.h"
#include "services/ShareController.h"
#include "services/SponsorScreen.h"
#include "session/DownMenuPanel.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/LeaderboardScreen.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/SettingsMenu.h"
#include "session/UIController.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

struct Screen {
    int width, height;
};

struct Case {
    AutoLang::GameLanguage language;
    Screen screen;
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.language == AutoLang::GameLanguage::Russian ? "ru" : "en") + "_" +
           std::to_string(info.param.screen.width) + "x" + std::to_string(info.param.screen.height);
}

class PlayScreenLayout : public ::testing::TestWithParam<Case> {
  protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        engine::Fonts::Load();  // real glyph widths: the check is about the texts as drawn
    }
    void SetUp() override {
        engine::Prefs::SetStore(nullptr);
        // A player who has had the tutorial: its pages, registered by an earlier suite of the
        // same process, would cover the screens checked here.
        engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
        engine::TimeControl::Reset();
        engine::Input::Reset();
        engine::Canvas::ResetInput();
        CameraShake::ResetState();
        engine::Random::SetSeed(5);
        UIController::SetGameLoadedFromSave(false);
        AutoLang::Initialize(GetParam().language);
        engine::Input::SetScreenSize(GetParam().screen.width, GetParam().screen.height);
        auto video = std::make_unique<engine::LocalRewardedVideo>();
        SponsorScreen::Install(*video);
        engine::RewardedVideo::Set(std::move(video));
        app.AddInputSource(&script);
    }

    void Open() {
        app.LoadSceneNow("Earth2");
        Settle();
        ui = app.scene()->FindObjectOfType<UIController>();
        ASSERT_NE(ui, nullptr);
    }
    // Long enough for every slide, fade and pop to end.
    void Settle(int frames = 90) {
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
    }
    void Tap(const char* name) {
        engine::Node* n = app.scene()->FindNode(name);
        ASSERT_NE(n, nullptr) << name;
        ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, n)) << name;
        Settle(40);
    }
    void Key(engine::Key key) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::KeyDown;
        e.key = key;
        script.Add(app.frame() + 1, e);
        e.type = engine::InputEvent::Type::KeyUp;
        script.Add(app.frame() + 2, e);
        Settle(40);
    }
    bool Shown(const char* name) {
        engine::Node* n = app.scene() ? app.scene()->FindNode(name) : nullptr;
        if (!n)
            n = app.persistent().FindNode(name);
        return n && n->activeInHierarchy();
    }
    void ExpectTidy(const char* state) {
        SCOPED_TRACE(state);
        for (const std::string& problem : engine::UiTesting::LayoutProblems())
            ADD_FAILURE() << state << ": " << problem;
    }
    // The same on a 432 x 960 phone, for the daily well's widgets and the bar that holds its
    // button (other parts of the play screen are laid out for wider screens).
    void ExpectTidyOnTheNarrowestPhone(const char* state) {
        SCOPED_TRACE(state);
        engine::Input::SetScreenSize(432, 960);
        for (const std::string& problem : engine::UiTesting::LayoutProblems())
            if (problem.find("Daily") != std::string::npos ||
                problem.find("DownMenu") != std::string::npos ||
                problem.find("ShopSubMenu") != std::string::npos)
                ADD_FAILURE() << state << " at 432 x 960: " << problem;
        engine::Input::SetScreenSize(GetParam().screen.width, GetParam().screen.height);
    }
    // The longest message the game shows, in the current language.
    static std::string LongMessage() {
        return ShareController::Report(true, "/data/screenshot24.12.2026 09.05.03.png");
    }

    engine::ScriptedInput script;
    engine::Application app;
    UIController* ui = nullptr;
};

TEST_P(PlayScreenLayout, WaitingPlayingPauseAndSettings) {
    // The bomb and the magnet in play, with three-digit counts: two boost slots are shown.
    engine::Prefs::SetString(
        PrefKeys::BoostsSave,
        R"({"$type":"BoostItem[], Cubewell","$values":[)"
        R"({"$type":"BuyableBoostItem, Cubewell","count":120,"isSelected":true,"uniqName":"Bomb"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"BombUpdate"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"BoostCountInGame"},)"
        R"({"$type":"BuyableBoostItem, Cubewell","count":999,"isSelected":true,"uniqName":"Magnet"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"MagnetUpdate"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":2,"uniqName":"BoostsTypeInGame"}]})");
    Open();
    ExpectTidy("waiting for the first touch");
    Tooltips::Say(AutoLang::getText(LangKeys::TooltipsNoRecords), 5.0f);
    Tooltips::Say(LongMessage(), 5.0f);
    Settle(30);
    ExpectTidy("waiting, two tooltips");
    Tooltips::Say(AutoLang::getText(LangKeys::TooltipsShareFailed), 5.0f);
    Settle(30);
    ExpectTidy("waiting, a share that reached nothing");

    Tap("TouchToPlay");
    Settle();
    ASSERT_TRUE(Shown("BoostSlot1"));
    ExpectTidy("playing");
    Tooltips::Say(AutoLang::getText(LangKeys::TooltipsMaximumBoosts), 5.0f);
    Settle(30);
    ExpectTidy("playing, a tooltip");

    Key(engine::Key::Escape);
    Settle();
    ASSERT_TRUE(ui->Pause());
    ExpectTidy("pause menu");

    // Every control scheme in play, with the right hand and with the left.
    ASSERT_NE(ui->menus->settingsMenu, nullptr);
    for (int hand : {SettingsMenu::kRightHand, SettingsMenu::kLeftHand})
        for (ControlMode mode : {ControlMode::Simple, ControlMode::Advanced, ControlMode::Drag}) {
            ui->menus->settingsMenu->controlMode = mode;
            ui->menus->settingsMenu->SetHand(hand);
            Tap("TouchToPlay");
            Settle();
            ExpectTidy(("playing, scheme " + std::to_string(static_cast<int>(mode)) + ", hand " +
                        std::to_string(hand))
                           .c_str());
            Key(engine::Key::Escape);
            Settle();
        }
    ui->menus->settingsMenu->controlMode = ControlMode::Simple;
    ui->menus->settingsMenu->SetHand(SettingsMenu::kRightHand);
    Tap("ShopBtn");
    ExpectTidy("pause menu, shop sub-menu open");
    Tap("ShopBtn");

    ui->menus->SettingsBtn();
    Settle();
    ExpectTidy("settings");

    // The page of keys and gamepad with the longest key names, waiting for a key, and the
    // longest messages it gives.
    Tap("Keys");
    ExpectTidy("keys and gamepad");
    const std::pair<const char*, engine::Key> longNames[] = {
        {"KeyMoveRight", engine::Key::PageDown},
        {"KeyRollLeft", engine::Key::KeypadEnter},
        {"KeyCameraRight", engine::Key::RightShift},
        {"KeyMoveUp", engine::Key::Backspace},
        {"KeyRollUp", engine::Key::Keypad5}};
    for (const auto& [plate, key] : longNames) {
        Tap(plate);
        Key(key);
    }
    ExpectTidy("keys and gamepad, long key names");
    Tap("KeyCameraLeft");
    ExpectTidy("keys and gamepad, waiting for a key");
    Key(engine::Key::RightShift);  // camera right's key: the two swap
    ExpectTidy("keys and gamepad, a swap");
    Tap("KeyQuickDrop");
    Key(engine::Key::F11);
    ExpectTidy("keys and gamepad, a kept key refused");
}

TEST_P(PlayScreenLayout, GameOverWithStarsVideoRecordAndRatingPrompt) {
    engine::Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 150);
    Open();
    ui->menus->TouchToPlayBtn();
    Settle(10);
    ui->AddScore(987654.0f);  // a long number, every star, a new record over 200
    ui->counters->AddMoney(12345.0f);
    ui->GameOver();
    Settle(150);
    ASSERT_TRUE(Shown("VideoAdsBtn") && Shown("NewRecord"));
    ExpectTidy("game over, the score counting");
    // The rating prompt fades in once the count shows the whole score.
    auto* prompt = app.scene()->FindNode("DoYouLike")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(prompt, nullptr);
    for (int i = 0; i < 1200 && prompt->alpha < 1.0f; ++i)
        app.RunFrame();
    ASSERT_TRUE(Shown("DoYouLike") && prompt->alpha == 1.0f)
        << ui->gameOverScreen->gameOverPanel->countedScore() << " " << prompt->alpha << " "
        << ui->counters->TargetScore;
    ExpectTidy("game over with the rating prompt");

    ui->gameOverScreen->NoThanks();
    Settle(10);
    ExpectTidy("game over");
    Tooltips::Say(LongMessage(), 5.0f);
    Settle(30);
    ExpectTidy("game over, a tooltip");
    Tap("ShopBtn");
    ExpectTidy("game over, shop sub-menu open");
    Tap("ShopBtn");

    ui->gameOverScreen->ShowRewardedAds();
    Settle(150);  // past the moment the skip button comes
    ASSERT_TRUE(Shown("SponsorScreen") && Shown("SkipBtn"));
    ExpectTidy("sponsor screen");
}

TEST_P(PlayScreenLayout, LeaderboardWithAndWithoutAScore) {
    auto service = std::make_unique<engine::LocalGamesService>();
    engine::LocalGamesService* games = service.get();
    LeaderboardScreen::Install(*games);
    engine::GamesService::Set(std::move(service));
    games->Authenticate(nullptr);
    Open();
    ASSERT_TRUE(games->IsAuthenticated());

    Tap("RecordsBtn");
    ASSERT_TRUE(Shown("Leaderboard") && Shown("NoRecord"));
    ExpectTidy("leaderboard without a score");
    Tap("CloseBtn");

    // Every row of earlier bests, long scores.
    for (int64_t score : {9876543205, 9876543206, 9876543207, 9876543208, 9876543210})
        games->ReportScore(PlayGamesScript::LeaderboardOf("Earth2"), score, nullptr);
    ui->GameOver();
    Settle(150);
    Tap("RecordsBtn");
    ASSERT_TRUE(Shown("Leaderboard") && Shown("BestScore") && Shown("ReachedOn") && Shown("Row3"));
    ExpectTidy("leaderboard over the game-over screen, a long score");
}

TEST_P(PlayScreenLayout, TheDailyWellWaitingPauseGameOverAndPractice) {
    CalendarDay::Pin(CalendarDay::Parse("2026-12-24"));
    DailyProgress::TakeAttempt(*CalendarDay::Parse("2026-12-23"));  // a streak going on
    app.LoadSceneNow("Daily");
    Settle();
    ui = app.scene()->FindObjectOfType<UIController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(Shown("DailyCaption"));
    EXPECT_FALSE(ui->menus->downMenu->DailyBtn->visible());  // the bar leaves itself out
    ExpectTidy("daily well, waiting for the first touch");
    ExpectTidyOnTheNarrowestPhone("daily well, waiting for the first touch");
    Tap("ShareBtn");  // the attempt is not over: refused, with a message
    ExpectTidy("daily well, share refused");
    ui->menus->TouchToPlayBtn();
    Settle(10);
    Key(engine::Key::Escape);
    ASSERT_TRUE(Shown("DailyCaption"));
    ExpectTidy("daily well, pause menu");
    ExpectTidyOnTheNarrowestPhone("daily well, pause menu");
    ui->menus->TouchToPlayBtn();
    Settle(10);
    ui->AddScore(987654.0f);
    ui->GameOver();
    Settle(150);
    ASSERT_TRUE(Shown("NewRecord") && !Shown("DailyCaption"));
    ui->gameOverScreen->NoThanks();
    Settle(10);
    ExpectTidy("daily well, the attempt's game over");
    ExpectTidyOnTheNarrowestPhone("daily well, the attempt's game over");
    // Played again: practice, which says so.
    ui->gameOverScreen->AgainBtn();
    Settle(120);
    ui = app.scene()->FindObjectOfType<UIController>();
    ASSERT_NE(ui, nullptr);
    ASSERT_FALSE(ui->Pause());
    ui->GameOver();
    Settle(150);
    ExpectTidy("daily well, a practice game's game over");
    ExpectTidyOnTheNarrowestPhone("daily well, a practice game's game over");
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayScreenLayout,
                         ::testing::Values(Case{AutoLang::GameLanguage::English, {540, 960}},
                                           Case{AutoLang::GameLanguage::Russian, {540, 960}},
                                           Case{AutoLang::GameLanguage::English, {720, 1280}},
                                           Case{AutoLang::GameLanguage::Russian, {720, 1280}},
                                           Case{AutoLang::GameLanguage::English, {1280, 720}},
                                           Case{AutoLang::GameLanguage::Russian, {1280, 720}}),
                         Name);

}  // namespace
}  // namespace game
