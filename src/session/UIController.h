#pragma once
// The session controller of a level scene: the pause flag (announced by the "Pause" event on
// every write), the level's start and the end of a game, and what the well asks of the session
// (PlaySession). Its parts are components of its own node, each with the operations of its
// kind: the command relay (the player's commands, dropped while paused), the counters (score,
// money, clock), the menus (touch-to-play, pause menu, settings, shops) and the game-over screen
// (record, rewarded video, play again). The next-piece preview and the bottom bar's records,
// share and store-page buttons (DownMenuButtons) are components of their own as well.

#include <memory>
#include <string>

#include "core/BlockColor.h"
#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "session/InGameBoosts.h"
#include "session/PauseArgs.h"

namespace game {

class CommandRelay;
class GameOverScreen;
class NextPiecePreview;
class PlaneController;
class SceneRestorer;
class ScreenFader;
class SessionCounters;
class SessionMenus;

class UIController : public engine::Component, public PlaySession {
  public:
    // Takes its parts from its node (making the ones the scene did not add) and the field, the
    // save-and-restore component and the fader, unless the scene set them.
    void Load() override;
    // The level waits, paused, behind the touch-to-play cover; after the play-again button play
    // starts at once.
    void Start() override;
    // The back key during play opens the pause menu; the back, Home and Menu keys save the
    // running game. Money earned outside a landing is stored here.
    void Update() override;
    // The app going to the background (a phone call, the window minimised or losing the focus)
    // opens the pause menu as the back key does, so the clock never runs while the player is
    // away.
    void OnApplicationPause(bool paused) override;

    bool Pause() const override { return pause; }
    // Stores the flag and raises "Pause" with a PauseArgs, on every call.
    void SetPause(bool value);
    // A screen opened over the level (the leaderboard) stops running play behind it: the pause
    // menu opens as with the back key. Nothing changes while paused or after game over.
    void PauseBehindScreen(const char* why);

    // What the well asks: the counters keep score, money and clock, the preview shows the next
    // piece, floating texts hang on the controller's node (the play screen's canvas).
    void AddScore(float scoradd) override;
    // Money earned by clearing is stored with the running game when the landing that earned it
    // is over (see StoreEarnings).
    void AddMoneyWithBonuses(float moneyadd) override;
    float MoneyWithBonuses(float moneyadd) const override;
    void SetTimeToEnd(float time) override;
    void NextBlock(const engine::Prefab* Brick, Color32 color, bool colorizable,
                   std::shared_ptr<engine::Material> mat, const std::string& mesh) override;
    engine::Node* FloatingTextParent() override { return node(); }
    Earnings GameEarnings() const override;
    void RestoreEarnings(const Earnings& earned) override;

    // Ends the game once: the saved game goes, play stops, the record is kept and the game-over
    // screen opens, the games are counted and the end is logged and reported.
    void GameOver() override;
    bool isGameOver() const { return gameOver_; }

    // Play starts at once at the next level start (set by the play-again button).
    static bool gameLoadedFromSave() { return GameLoadedFromSave; }
    static void SetGameLoadedFromSave(bool value) { GameLoadedFromSave = value; }

    // Its parts, on its node.
    engine::Ref<CommandRelay> commands;
    engine::Ref<SessionCounters> counters;
    engine::Ref<SessionMenus> menus;
    engine::Ref<GameOverScreen> gameOverScreen;

    // The scene's fader, on the same node.
    engine::Ref<ScreenFader> fader;
    engine::Ref<SceneRestorer> sceneRestorer;
    engine::Ref<PlaneController> planeController;
    engine::Ref<NextPiecePreview> nextPiecePreview;
    // The level's in-game boosts: the money multiplier's level and the count of boost uses.
    engine::Ref<InGameBoosts> boostController;

  private:
    std::string SceneName() const;
    // The money multiplier boost's share of the money multiplier, from the stored boosts.
    float MoneyMultiplierBonus() const;
    // Stores the balance counted since it was last stored, in one transaction with the running
    // game that earned it: whenever the app is killed, the game it resumes has earned exactly
    // what the balance holds of it, and pays none of it again. Without a game to store (over,
    // or not begun) the balance is stored alone.
    void StoreEarnings();

    bool pause = true;
    bool gameOver_ = false;
    static inline bool GameLoadedFromSave = false;
};

}  // namespace game
