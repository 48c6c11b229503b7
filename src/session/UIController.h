#pragma once
// The session controller of a level scene: the pause flag (announced by the "Pause" event on
// every write), score and money with their animated displays, the remaining-time display, the
// player's commands (forwarded to the falling piece only while play runs), the screens of the
// level (waiting, playing, pause menu, game over) and the end of a game. What belongs to one
// screen is done by that screen's component, to which the operations forward: the next-piece
// preview, the bottom menu bar's buttons, and the game-over panel.

#include <memory>
#include <string>

#include "core/BlockColor.h"
#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "session/PauseArgs.h"

namespace engine {
class Animator;
class Material;
class Node;
class Text;
}  // namespace engine

namespace game {

class AdsController;
class BlockController;
class BoostController;
class CoinBurst;
class DownMenuButtons;
class DownMenuPanel;
class ElementUI;
class GameControllers;
class GameOverPanel;
class GameText;
class LevelSetting;
class NextPiecePreview;
class PlaneController;
class SceneRestorer;
class ScreenFader;
class SettingsMenu;
class TutorialLauncher;

class UIController : public engine::Component, public PlaySession {
  public:
    UIController();
    ~UIController() override;

    void Load() override;
    void Start() override;
    void Update() override;
    // The app going to the background (a phone call, the window minimised or losing the focus)
    // opens the pause menu as the back key does, so the clock never runs while the player is
    // away.
    void OnApplicationPause(bool paused) override;

    // --- pause ---
    bool Pause() const override { return pause; }
    // Stores the flag and raises "Pause" with a PauseArgs, on every call.
    void SetPause(bool value);

    // --- counters ---
    void AddScore(float scoradd) override;
    // Ignores amounts that are not positive; stores the new balance under "Money" at once.
    void AddMoney(float moneyadd);
    // AddMoney(MoneyMultiplier * moneyadd * level's MoneyBonusMultiplier).
    void AddMoneyWithBonuses(float moneyadd) override;
    // Shows the time as "mm:ss" and sets "Alert" when time <= 10.
    void SetTimeToEnd(float time) override;
    // The text SetTimeToEnd shows for `time` (minutes and seconds, two digits each).
    static std::string FormatTimeToEnd(float time);
    // The integer a counter value is shown as: the integer part of value + 0.7.
    static long long DisplayValue(float value);

    // --- player's commands (dropped while paused) ---
    void MoveBlock(int direction);
    void RotateBlock(int direction);
    void RotateCamera(bool direction);
    void AcceleratedFall();

    // --- next-piece preview (NextPiecePreview::Show) ---
    void NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                   std::shared_ptr<engine::Material> mat, const std::string& mesh) override;
    // Floating texts hang on the session controller's node (the play screen's canvas).
    engine::Node* FloatingTextParent() override { return node(); }
    Earnings GameEarnings() const override { return {TargetScore, moneyReceived}; }
    void RestoreEarnings(const Earnings& earned) override {
        TargetScore = earned.score;
        moneyReceived = earned.money;
    }

    // --- buttons of the play screen and the pause menu ---
    void TouchToPlayBtn();
    void ReloadBtn();
    void BackToMainMenuBtn();
    void SettingsBtn();
    void ToPlanetShop();
    void ToBlockShop();
    void ToBoostShop();
    // Records, share and the store page: the bottom bar's DownMenuButtons.
    void ApplicationPageBtn();
    void ShareBtn();
    void RecordsBtn();
    void ScreenAppear();
    void ScreenFade();

    // --- tutorial (TutorialLauncher) ---
    void StartTutorialWithDelay(const std::string& TutorialName, float delay);
    void CreateTutorial(const std::string& Name);

    // --- game over (the panel's widgets: GameOverPanel) ---
    void GameOver() override;
    void RewardedAdShowed();
    void AgainBtn();
    void ShowRewardedAds();
    void NoThanks();
    int CalculateRewardedBonus() const;
    // The video bonus to offer: CalculateRewardedBonus when a video is ready, else 0 (no offer).
    int CheckBonus() const;
    static int GetGamesPlayed();
    static void SetGamesPlayed(int count);
    bool isGameOver() const { return gameOver_; }

    // Play starts at once at the next level start (set by the play-again button).
    static bool gameLoadedFromSave() { return GameLoadedFromSave; }
    static void SetGameLoadedFromSave(bool value) { GameLoadedFromSave = value; }

    // Displayed (chasing) values.
    float displayedScore() const { return Score; }
    float displayedMoney() const { return Money; }
    // The reload button's "StartPlay" flag (the restart button is offered while it is set).
    bool reloadStartPlay() const { return reloadStartPlay_; }

    // --- fields (scene content sets the references) ---
    engine::Ref<DownMenuPanel> downMenu;
    engine::Ref<DownMenuButtons> downMenuButtons;
    engine::Ref<ElementUI> TouchToPlayUIBtn;
    engine::Ref<ElementUI> ScreenFaderUI;
    engine::Ref<engine::Node> LeftCam;
    engine::Ref<engine::Node> RightCam;
    engine::Ref<engine::Text> TextScore;
    engine::Ref<engine::Text> TextMoney;
    float TargetScore = 0.0f;
    float TargetMoney = 0.0f;
    float moneyReceived = 0.0f;
    engine::Ref<ScreenFader> fader;
    engine::Ref<CoinBurst> GoldParticleSys;
    engine::Ref<SceneRestorer> sceneRestorer;
    engine::Ref<BlockController> blockController;
    engine::Ref<PlaneController> planeController;
    engine::Ref<NextPiecePreview> nextPiecePreview;
    float MoneyMultiplier = 1.0f;
    engine::Ref<engine::Node> ReloadButton;  // its animation controller: bool "StartPlay"
    engine::Ref<engine::Node> BoostsPanel;
    // The level's in-game boosts: the money multiplier's level and the count of boost uses.
    engine::Ref<BoostController> boostController;
    engine::Ref<LevelSetting> levelSetting;
    engine::Ref<engine::Text> timeToEndText;
    engine::Ref<engine::Animator> timeToEndAnim;  // on timeToEndText: bool "Alert"
    engine::Ref<GameOverPanel> gameOverPanel;
    // The settings panel (found among the controller's child nodes when the scene sets none).
    engine::Ref<SettingsMenu> settingsMenu;
    // Shows and hides the touch controls of the current scheme.
    engine::Ref<GameControllers> gameControllers;
    engine::Ref<AdsController> adsController;
    // Made into the process's AdsController when none exists yet.
    engine::Prefab adsControllerPrefab;
    // The status line of the pause menu ("Pause").
    engine::Ref<GameText> statusText;
    // Offers the tutorial (on the controller's node unless the scene sets one).
    engine::Ref<TutorialLauncher> tutorialLauncher;

  private:
    void ShowPlayControls(bool playing);
    // Keeps the record and fills the game-over panel; says what became of the record.
    const char* ShowGameOverMenu();
    // `why` is for the log: what paused the game.
    void OpenPauseMenu(const char* why);
    void LoadShop(const char* sceneName);
    std::string SceneName() const;
    void SetReloadStartPlay(bool value);

    bool pause = true;
    float Score = 0.0f;
    float TextScoreStartFontSize = 0.0f;
    float Money = 0.0f;
    bool gameOver_ = false;
    bool reloadStartPlay_ = false;
    bool pauseLineShown_ = false;  // the pause line was up when the settings opened
    static inline bool GameLoadedFromSave = false;
};

}  // namespace game
