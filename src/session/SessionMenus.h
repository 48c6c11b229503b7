#pragma once
// The screens a level's session opens over the well, and their buttons: the touch-to-play cover
// the level waits behind, play with its controls, the pause menu (bottom bar, dimmer, pause line,
// restart button), the settings, the way to the shops, and the menus' game-over mode. Every
// change of screen that stops or resumes play goes through the session's pause.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ConfirmDialog;
class DownMenuPanel;
class ElementUI;
class GameControllers;
class GameText;
class SettingsMenu;
class TutorialLauncher;
class UIController;

class SessionMenus : public engine::Component {
  public:
    // Takes the session of its node, the settings panel and the touch controls among the node's
    // children and the tutorial launcher of the node, unless the scene set them; a restart
    // dialog runs a restart when confirmed.
    void Load() override;
    // The back key cancels the restart dialog; in the settings it goes back to the main menu,
    // as its button does (unless a page of the settings or an open list takes it).
    void Update() override;

    // Start or resume play: the cover and the dimmer go, the touch controls come; the simple
    // scheme's tutorial is offered on its first play, and goes on with the pages left when the
    // last game ended before it did.
    void TouchToPlayBtn();
    // The restart button: asks first (the restart dialog), as a restart throws the game away.
    void AskRestart();
    // Restart: the saved game of the level is deleted and the level loads again at once, paused.
    void ReloadBtn();
    // Leaves the settings for the main menu.
    void BackToMainMenuBtn();
    void SettingsBtn();
    // The shops: the fader takes the screen to the shop, and the running game is saved.
    void ToPlanetShop();
    void ToBlockShop();
    void ToBoostShop();
    // The daily well, the same way: the fader takes the screen there, the running game is saved.
    void ToDaily();
    // The fader uncovers / covers the screen.
    void ScreenAppear();
    void ScreenFade();

    // Stops play behind the pause menu; `why` is for the log.
    void OpenPauseMenu(const char* why);
    // The bottom bar in its game-over mode over the dimmer; the controls of play go. A tutorial
    // under way keeps its page for the next game.
    void ShowGameOver();

    // The reload button's "StartPlay" flag (the restart button is offered while it is set).
    bool reloadStartPlay() const { return reloadStartPlay_; }
    // The button of the touch-to-play cover.
    engine::Selectable* touchToPlayButton() const;

    engine::Ref<UIController> session;
    engine::Ref<DownMenuPanel> downMenu;
    engine::Ref<ElementUI> TouchToPlayUIBtn;
    // The dimmer behind the menus (not the scene's fader).
    engine::Ref<ElementUI> ScreenFaderUI;
    engine::Ref<engine::Node> LeftCam;
    engine::Ref<engine::Node> RightCam;
    engine::Ref<engine::Node> ReloadButton;  // its animation controller: bool "StartPlay"
    engine::Ref<engine::Node> BoostsPanel;
    // The status line of the pause menu ("Pause").
    engine::Ref<GameText> statusText;
    engine::Ref<SettingsMenu> settingsMenu;
    // Shows and hides the touch controls of the current scheme.
    engine::Ref<GameControllers> gameControllers;
    engine::Ref<TutorialLauncher> tutorialLauncher;
    // Asks before a restart; the back key cancels it.
    engine::Ref<ConfirmDialog> restartDialog;

  private:
    void ShowPlayControls(bool playing);
    // The touch controls of the scheme and the camera-turn buttons.
    void ShowControls(bool shown);
    void LoadShop(const char* sceneName);
    void SetReloadStartPlay(bool value);

    bool reloadStartPlay_ = false;
    bool pauseLineShown_ = false;  // the pause line was up when the settings opened
};

}  // namespace game
