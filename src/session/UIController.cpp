#include "session/UIController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/BlockController.h"
#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/LevelSetting.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "persistence/SceneRestorer.h"
#include "platform/anim/Animator.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Saturate.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "services/GameAnalytics.h"
#include "session/BackKey.h"
#include "session/CoinBurst.h"
#include "session/DownMenuButtons.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/GameControllers.h"
#include "session/GameOverPanel.h"
#include "session/GameText.h"
#include "session/LevelRecord.h"
#include "session/NextPiecePreview.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "session/SettingsMenu.h"
#include "session/TutorialLauncher.h"

namespace game {
namespace {
// The play-again flag outlives the scene reload it asks for, not the run.
const engine::GlobalState kPlayAgain(engine::GlobalScope::Run,
                                     [] { UIController::SetGameLoadedFromSave(false); });
}  // namespace

UIController::UIController() = default;
UIController::~UIController() = default;

void UIController::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        if (!levelSetting)
            levelSetting = binder->levelSetting();
        if (!blockController)
            blockController = binder->blockController();
        if (!planeController)
            planeController = binder->planeController();
        if (!sceneRestorer)
            sceneRestorer = binder->sceneRestorer();
    }
    if (!fader)
        fader = GetComponent<ScreenFader>();
    if (!settingsMenu)
        settingsMenu = node()->GetComponentInChildren<SettingsMenu>();
    if (!gameControllers)
        gameControllers = node()->GetComponentInChildren<GameControllers>();
    if (!timeToEndAnim && timeToEndText)
        timeToEndAnim = timeToEndText->GetComponent<engine::Animator>();
    // One rewarded-video controller for the process: the first level makes it.
    if (!adsController)
        adsController = engine::FindObjectOfType<AdsController>();
    if (!adsController && adsControllerPrefab)
        if (engine::Node* made = engine::Instantiate(adsControllerPrefab))
            adsController = made->GetComponent<AdsController>();
    if (!tutorialLauncher)
        tutorialLauncher = GetComponent<TutorialLauncher>();
}

void UIController::Start() {
    if (TextScore)
        TextScoreStartFontSize = TextScore->fontSize;
    SetPause(true);
    if (fader)
        fader->fadeState = FadeState::Out;
    if (engine::Scene* s = scene())
        PrefKeys::LastLoadedLevel.Set(s->name());
    // The boost controller loaded its catalogue in its load step.
    if (PrefKeys::BoostsSave.Has() && boostController)
        MoneyMultiplier += boostController->MoneyMultiplierBonus();
    PrefKeys::Money.StoreFallbackIfMissing();
    Money = PrefKeys::Money.Get();
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", Money));
    TargetMoney = Money;
    if (GameLoadedFromSave) {
        TouchToPlayBtn();
        GameLoadedFromSave = false;
    }
}

void UIController::SetPause(bool value) {
    pause = value;
    engine::Application::SetFramePace(value ? engine::FramePace::Idle : engine::FramePace::Full);
    // Announced on every write, also when the value does not change: tutorial pages wait for it.
    EventManager::TriggerEvent(EventConstants::Pause, this, PauseArgs(value));
}

long long UIController::DisplayValue(float value) {
    return engine::SaturatingCast<long long>(static_cast<double>(value) + 0.7);
}

void UIController::Update() {
    using engine::Input;
    using engine::Key;
    if (BackKey::Held() && !pause)
        OpenPauseMenu("the back key");
    else if (BackKey::Pressed() && settingsMenu && settingsMenu->isOpen() &&
             !settingsMenu->BackInPage())
        BackToMainMenuBtn();  // back from the settings to the main menu, like its button
    if (Input::GetKey(Key::Home) || BackKey::Held() || Input::GetKey(Key::Menu))
        if (sceneRestorer)
            sceneRestorer->SaveScene();

    if (TargetScore - Score > 0.1f) {
        if (TextScore) {
            TextScore->fontSize = TextScoreStartFontSize + 10.0f;
        }
        Score += (TargetScore - Score) * 0.05f;
        if (TextScore)
            TextScore->SetText(fmt::format("{}", DisplayValue(Score)));
    } else if (TextScore) {
        TextScore->fontSize = TextScoreStartFontSize;
    }

    Money += (TargetMoney - Money) * 0.05f;
    if (TextMoney)
        TextMoney->SetText(fmt::format("{}", DisplayValue(Money)));
}

// Playing: the touch-to-play cover and the dimmer go, the touch controls and the camera-turn
// buttons come; paused: the other way round.
void UIController::ShowPlayControls(bool playing) {
    if (TouchToPlayUIBtn)
        playing ? TouchToPlayUIBtn->HideWithAnim() : TouchToPlayUIBtn->ShowWithAnim();
    if (ScreenFaderUI)
        playing ? ScreenFaderUI->HideWithAnim() : ScreenFaderUI->ShowWithAnim();
    if (gameControllers)
        gameControllers->ShowController(playing);
    if (LeftCam)
        LeftCam->SetActive(playing);
    if (RightCam)
        RightCam->SetActive(playing);
}

void UIController::OnApplicationPause(bool paused) {
    if (paused && !pause && !gameOver_)
        OpenPauseMenu("the app went to the background");
}

void UIController::PauseBehindScreen(const char* why) {
    if (!pause && !gameOver_)
        OpenPauseMenu(why);
}

void UIController::OpenPauseMenu(const char* why) {
    engine::Log::Info("Pause menu: {}", why);
    if (downMenu)
        downMenu->Show();
    if (statusText && !statusText->shown())
        statusText->Pause();
    ShowPlayControls(false);
    SetReloadStartPlay(true);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
    SetPause(true);
}

void UIController::AddScore(float scoradd) {
    TargetScore += scoradd;
}

void UIController::AddMoney(float moneyadd) {
    if (!(moneyadd > 0.0f))
        return;
    // The balance stops at the largest float rather than becoming infinite.
    TargetMoney = std::min(TargetMoney + moneyadd, std::numeric_limits<float>::max());
    moneyReceived += moneyadd;
    PrefKeys::Money.Set(TargetMoney);
    if (GoldParticleSys) {
        if (GoldParticleSys->isPlaying())
            GoldParticleSys->Pause();
        GoldParticleSys->emissionRate = 2.0f * moneyadd;
        GoldParticleSys->Play();
    }
}

void UIController::AddMoneyWithBonuses(float moneyadd) {
    const float level = levelSetting ? levelSetting->MoneyBonusMultiplier() : 1.0f;
    AddMoney(MoneyMultiplier * moneyadd * level);
}

namespace {
// At least two digits, the sign in front of them: -5 reads "-05".
std::string TwoDigits(int value) {
    return value < 0 ? fmt::format("-{:02d}", -static_cast<long long>(value))
                     : fmt::format("{:02d}", value);
}
}  // namespace

std::string UIController::FormatTimeToEnd(float time) {
    // Both parts truncate toward zero; the remainder keeps the sign of the time.
    const int minutes = static_cast<int>(time / 60.0f);
    const int seconds = static_cast<int>(std::fmod(time, 60.0f));
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void UIController::SetTimeToEnd(float time) {
    if (timeToEndText)
        timeToEndText->SetText(FormatTimeToEnd(time));
    if (timeToEndAnim)
        timeToEndAnim->SetBool("Alert", time <= 10.0f);
}

void UIController::MoveBlock(int direction) {
    if (!pause && blockController)
        blockController->MoveWithDir(direction);
}

void UIController::RotateBlock(int direction) {
    if (!pause && blockController)
        blockController->RotateWithDir(direction);
}

void UIController::RotateCamera(bool direction) {
    if (!pause && blockController)
        blockController->RotateCam(direction);
}

void UIController::AcceleratedFall() {
    if (!pause && blockController)
        blockController->TurboDown();
}

void UIController::NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                             std::shared_ptr<engine::Material> mat, const std::string& mesh) {
    if (nextPiecePreview)
        nextPiecePreview->Show(Brick, color, colorizable, std::move(mat), mesh);
}

void UIController::TouchToPlayBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    SetPause(false);
    ShowPlayControls(true);
    if (downMenu)
        downMenu->Hide();
    SetReloadStartPlay(false);
    if (BoostsPanel)
        BoostsPanel->SetActive(true);
    if (statusText)
        statusText->DelText();
    // The tutorial of the simple scheme is offered once, on the first play in that scheme (the
    // scheme the settings menu shows; without one, the stored "ControlMode").
    const bool simple = settingsMenu ? settingsMenu->controlMode == ControlMode::Simple
                                     : PrefKeys::ControlMode.Get() == 0;
    if (!PrefKeys::SimpleTutorial.Has() && simple)
        StartTutorialWithDelay(std::string(PrefKeys::SimpleTutorial.key), 4.0f);
}

void UIController::StartTutorialWithDelay(const std::string& TutorialName, float delay) {
    if (tutorialLauncher)
        tutorialLauncher->StartTutorialWithDelay(TutorialName, delay);
}

void UIController::CreateTutorial(const std::string& Name) {
    if (tutorialLauncher)
        tutorialLauncher->CreateTutorial(Name);
}

void UIController::ReloadBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string name = SceneName();
    // Deleted and blocked: a system key held in the rest of this frame must not store the game
    // the player has just thrown away.
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
    else
        PrefKeys::LevelSave.Delete(name);
    if (boostController)
        boostController->ResetUseCount();
    if (auto* app = engine::Application::instance())
        app->LoadScene(name);  // no fader; the new scene opens paused
}

void UIController::BackToMainMenuBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (TouchToPlayUIBtn)
        TouchToPlayUIBtn->ShowWithAnim();
    if (downMenu)
        downMenu->Show();
    SetReloadStartPlay(true);
    if (statusText && pauseLineShown_ && !statusText->shown())
        statusText->Pause();
    if (settingsMenu)
        settingsMenu->HideMenu();
}

void UIController::SettingsBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (TouchToPlayUIBtn)
        TouchToPlayUIBtn->HideWithAnim();
    // The pause line goes with the main menu it belongs to, and comes back with it.
    pauseLineShown_ = statusText && statusText->shown();
    if (statusText)
        statusText->DelText();
    if (downMenu)
        downMenu->Hide();
    SetReloadStartPlay(false);
    if (settingsMenu)
        settingsMenu->ShowMenu();
}

void UIController::ToPlanetShop() {
    LoadShop(SceneNameConstants::PlanetShop);
}

void UIController::ToBlockShop() {
    LoadShop(SceneNameConstants::BlockShop);
}

void UIController::ToBoostShop() {
    LoadShop(SceneNameConstants::BoostShop);
}

void UIController::LoadShop(const char* sceneName) {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    ScreenFader::FadeToScene(fader.get(), sceneName);
    if (sceneRestorer)
        sceneRestorer->SaveScene();
}

void UIController::ApplicationPageBtn() {
    if (downMenuButtons)
        downMenuButtons->ApplicationPageBtn();
}

void UIController::ShareBtn() {
    if (downMenuButtons)
        downMenuButtons->ShareBtn();
}

void UIController::RecordsBtn() {
    if (downMenuButtons)
        downMenuButtons->RecordsBtn();
}

void UIController::ScreenAppear() {
    if (fader)
        fader->fadeState = FadeState::Out;
}

void UIController::ScreenFade() {
    if (fader)
        fader->fadeState = FadeState::In;
}

void UIController::SetReloadStartPlay(bool value) {
    reloadStartPlay_ = value;
    if (ReloadButton)
        if (auto* anim = ReloadButton->GetComponent<engine::Animator>())
            anim->SetBool("StartPlay", value);
}

std::string UIController::SceneName() const {
    if (engine::Scene* s = scene())
        return s->name();
    return {};
}

// --- game over ---

void UIController::GameOver() {
    if (gameOver_)
        return;
    gameOver_ = true;
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
    SetPause(true);
    const char* recordOutcome = ShowGameOverMenu();
    SetGamesPlayed(engine::SaturatingAdd(GetGamesPlayed(), 1));
    if (boostController)
        boostController->ResetUseCount();
    if (downMenu) {
        downMenu->SetMenuMode(MenuMode::GameOver);
        downMenu->Show();
    }
    if (ScreenFaderUI)
        ScreenFaderUI->ShowWithAnim();
    if (gameControllers)
        gameControllers->ShowController(false);
    if (LeftCam)
        LeftCam->SetActive(false);
    if (RightCam)
        RightCam->SetActive(false);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
    if (TextScore)
        TextScore->SetEnabled(false);
    if (timeToEndText)
        timeToEndText->SetEnabled(false);
    const std::string scene = SceneName();
    const bool byClock = planeController && planeController->timeToEnd <= 0.0f;
    engine::Log::Info(
        "Game over on {} at frame {} ({}): score {}, layers {}, money {}, record {} ({})", scene,
        engine::Time::frameCount(), byClock ? "the clock ran out" : "the well overflowed",
        static_cast<int>(TargetScore), planeController ? planeController->filledLayer : 0,
        moneyReceived, LevelRecord(scene).Stored(), recordOutcome);
    GameAnalytics::ReportGameOver(scene, TargetScore, LevelRecord(scene).Stored(),
                                  engine::Time::timeSinceLevelLoad());
}

const char* UIController::ShowGameOverMenu() {
    LevelRecord record(SceneName());
    const bool first = !record.Exists();
    const bool beaten = record.Keep(TargetScore);
    const char* outcome = first ? "first record" : beaten ? "new record" : "record kept";
    // The rating prompt comes once per installation, after a new record over 200.
    const bool askRating = beaten && TargetScore > 200.0f && !PrefKeys::DoYouLike.Has();
    if (askRating)
        PrefKeys::DoYouLike.Set(1);
    if (!gameOverPanel)
        return outcome;
    GameOverPanel::Result result;
    result.score = TargetScore;
    result.record = record.Stored();
    result.newRecord = beaten;
    result.askRating = askRating;
    result.layers = planeController ? planeController->filledLayer : 0;
    result.moneyReceived = moneyReceived;
    result.videoBonus = CheckBonus();
    if (levelSetting)
        result.starThresholds = levelSetting->starsHighscore;
    gameOverPanel->Show(result);
    return outcome;
}

int UIController::CheckBonus() const {
    const int bonus = CalculateRewardedBonus();
    const bool ready = adsController && adsController->IsRewardedAdReady();
    return ready && bonus >= 1 ? bonus : 0;
}

void UIController::RewardedAdShowed() {
    const int bonus = CalculateRewardedBonus();
    AddMoney(static_cast<float>(bonus));
    if (bonus > 0)
        engine::Log::Info("Video bonus paid: {}", bonus);
    if (gameOverPanel)
        gameOverPanel->ShowMoneyReceived(moneyReceived);
}

void UIController::AgainBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    ScreenFader::FadeToScene(fader.get(), SceneName());
    GameLoadedFromSave = true;
    if (sceneRestorer)
        sceneRestorer->ClearSaves();
}

void UIController::ShowRewardedAds() {
    if (gameOverPanel)
        gameOverPanel->HideVideoOffer();
    if (adsController)
        adsController->ShowRewardedAds([self = engine::Ref<UIController>(this)] {
            if (self)
                self->RewardedAdShowed();
            else
                engine::Log::Warning("A video was watched but its level is gone: no bonus to pay");
        });
}

void UIController::NoThanks() {
    if (gameOverPanel)
        gameOverPanel->CloseRatingPrompt();
}

int UIController::CalculateRewardedBonus() const {
    return static_cast<int>(static_cast<float>(static_cast<long long>(moneyReceived)) * 0.75f);
}

int UIController::GetGamesPlayed() {
    return PrefKeys::GamesPlayed.Get();
}

void UIController::SetGamesPlayed(int count) {
    PrefKeys::GamesPlayed.Set(count);
}

}  // namespace game
