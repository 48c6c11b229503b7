#include "session/SessionMenus.h"

#include <algorithm>
#include <optional>
#include <string>

#include "core/CoreAudio.h"
#include "core/PrefKeys.h"
#include "persistence/SceneRestorer.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFocus.h"
#include "session/BackKey.h"
#include "session/DownMenuPanel.h"
#include "session/ElementUI.h"
#include "session/GameControllers.h"
#include "session/GameText.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "session/SettingsMenu.h"
#include "session/TutorialLauncher.h"
#include "session/UIController.h"
#include "ui/ConfirmDialog.h"

namespace game {

void SessionMenus::Load() {
    if (!session)
        session = GetComponent<UIController>();
    if (!settingsMenu)
        settingsMenu = node()->GetComponentInChildren<SettingsMenu>();
    if (!gameControllers)
        gameControllers = node()->GetComponentInChildren<GameControllers>();
    if (!tutorialLauncher)
        tutorialLauncher = GetComponent<TutorialLauncher>();
    if (restartDialog)
        restartDialog->onConfirm = [self = engine::Ref<SessionMenus>(this)] {
            if (self)
                self->ReloadBtn();
        };
}

void SessionMenus::Update() {
    if (!BackKey::Pressed() || engine::UiFocus::tookBackThisFrame() || engine::Canvas::openPopup())
        return;  // an open list closes first
    if (restartDialog && restartDialog->isOpen()) {
        restartDialog->Cancel();
        return;
    }
    // The settings open only from a paused screen.
    if (session && session->Pause() && settingsMenu && settingsMenu->isOpen() &&
        !settingsMenu->BackInPage())
        BackToMainMenuBtn();
}

engine::Selectable* SessionMenus::touchToPlayButton() const {
    return TouchToPlayUIBtn ? TouchToPlayUIBtn->GetComponent<engine::Button>() : nullptr;
}

void SessionMenus::AskRestart() {
    if (restartDialog)
        restartDialog->Open();
    else
        ReloadBtn();
}

// Playing: the touch-to-play cover and the dimmer go, the touch controls and the camera-turn
// buttons come; paused: the other way round.
void SessionMenus::ShowPlayControls(bool playing) {
    if (TouchToPlayUIBtn)
        playing ? TouchToPlayUIBtn->HideWithAnim() : TouchToPlayUIBtn->ShowWithAnim();
    if (ScreenFaderUI)
        playing ? ScreenFaderUI->HideWithAnim() : ScreenFaderUI->ShowWithAnim();
    ShowControls(playing);
}

void SessionMenus::ShowControls(bool shown) {
    if (gameControllers)
        gameControllers->ShowController(shown);
    if (LeftCam)
        LeftCam->SetActive(shown);
    if (RightCam)
        RightCam->SetActive(shown);
}

void SessionMenus::OpenPauseMenu(const char* why) {
    engine::Log::Info("Pause menu: {}", why);
    if (downMenu)
        downMenu->Show();
    if (statusText && !statusText->shown())
        statusText->Pause();
    ShowPlayControls(false);
    SetReloadStartPlay(true);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
    if (session)
        session->SetPause(true);
}

void SessionMenus::ShowGameOver() {
    // A game that ends before the tutorial does (a first game with no layer cleared) leaves the
    // pages still to come for the next game, where the tutorial goes on.
    if (tutorialLauncher)
        if (const std::optional<int> page = tutorialLauncher->PageInProgress()) {
            PrefKeys::SimpleTutorialPage.Set(*page);
            engine::Log::Info(
                "The game ended before the tutorial: it goes on from page {} next time", *page + 1);
        }
    if (downMenu) {
        downMenu->SetMenuMode(MenuMode::GameOver);
        downMenu->Show();
    }
    if (ScreenFaderUI)
        ScreenFaderUI->ShowWithAnim();
    ShowControls(false);
    if (BoostsPanel)
        BoostsPanel->SetActive(false);
}

void SessionMenus::TouchToPlayBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (session)
        session->SetPause(false);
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
    if (!PrefKeys::SimpleTutorial.Has() && simple && tutorialLauncher) {
        tutorialLauncher->StartTutorialWithDelay(std::string(PrefKeys::SimpleTutorial.key), 4.0f);
    } else if (PrefKeys::SimpleTutorialPage.Has() && simple && tutorialLauncher) {
        // The pages the last game's end left unseen, after the same delay. Taken at once: a
        // tutorial left by leaving the level is not offered again, as a first one is not.
        const int page = PrefKeys::SimpleTutorialPage.Get();
        PrefKeys::SimpleTutorialPage.Delete();
        tutorialLauncher->ResumeTutorialWithDelay(std::string(PrefKeys::SimpleTutorial.key), page,
                                                  4.0f);
    }
}

void SessionMenus::ReloadBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    const std::string name = scene() ? scene()->name() : std::string();
    // Deleted and blocked: a system key held in the rest of this frame must not store the game
    // the player has just thrown away.
    if (session && session->sceneRestorer)
        session->sceneRestorer->ClearSaves();
    else
        PrefKeys::LevelSave.Delete(name);
    if (session && session->boostController)
        session->boostController->ResetUseCount();
    if (auto* app = engine::Application::instance())
        app->LoadScene(name);  // no fader; the new scene opens paused
}

void SessionMenus::BackToMainMenuBtn() {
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

void SessionMenus::SettingsBtn() {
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

void SessionMenus::ToPlanetShop() {
    LoadShop(SceneNameConstants::PlanetShop);
}

void SessionMenus::ToBlockShop() {
    LoadShop(SceneNameConstants::BlockShop);
}

void SessionMenus::ToBoostShop() {
    LoadShop(SceneNameConstants::BoostShop);
}

void SessionMenus::ToDaily() {
    LoadShop(SceneNameConstants::Daily);
}

void SessionMenus::LoadShop(const char* sceneName) {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    ScreenFader::FadeToScene(session ? session->fader.get() : nullptr, sceneName);
    if (session && session->sceneRestorer)
        session->sceneRestorer->SaveScene();
}

void SessionMenus::ScreenAppear() {
    if (session && session->fader)
        session->fader->fadeState = FadeState::Out;
}

void SessionMenus::ScreenFade() {
    if (session && session->fader)
        session->fader->fadeState = FadeState::In;
}

void SessionMenus::SetReloadStartPlay(bool value) {
    reloadStartPlay_ = value;
    if (ReloadButton)
        if (auto* anim = ReloadButton->GetComponent<engine::Animator>())
            anim->SetBool("StartPlay", value);
}

}  // namespace game
