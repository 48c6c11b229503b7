#pragma once
// Save and restore of a level's running game. Whenever the player may leave the level (the app
// goes to the background or quits, a system key is held, a shop opens) the game is captured into
// a GameState and stored as one preference write, and so it is after a landing that earned money,
// in one transaction with the balance; when the level starts again, the falling-piece
// controller's resume step (installed here) rebuilds the well cube by cube, the falling piece,
// the next piece, the camera and the counters from it. Game over and play again delete the
// stored game and block every later save of the scene.
//
// A stored game may be damaged or may name skins, figures or templates the game no longer has.
// The restore takes what is valid, mends the rest (a cube gets a skin that exists, a piece that
// cannot be made is replaced by a fresh one, a rotation or camera turn that cannot be is set
// right, a counter, the clock or the score beyond what the rules can reach is brought back into
// range), and logs one warning with everything it mended and the stored text.

#include <string>
#include <vector>

#include "core/PlaySession.h"
#include "persistence/GameState.h"
#include "persistence/Serializator.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/storage/PrefsStore.h"

namespace game {

class Block;
class BlockController;
class Generator;
class LevelSetting;
class MainCamera;
class PlaneController;

class SceneRestorer : public engine::Component {
  public:
    // The most pieces a stored game may have landed: days of play beyond any real game, and far
    // from where the counters would wrap round.
    static constexpr std::int32_t kMostPieces = 1'000'000;
    // The most money a stored game may have earned, a sum every display and balance holds,
    // whatever the multipliers.
    static constexpr float kMostMoney = 1.0e9f;
    // Takes the scene's components from the registry and installs the resume step of the
    // falling-piece controller.
    void Load() override;
    // Saves when the app goes to the background (not when it comes back).
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Captures the running game and stores it under "LevelSave" + the scene's name, as one
    // transaction of the preference store with the changes `alongside` (the balance the game
    // has earned). Does nothing after ClearSaves, and nothing before the game has begun (the
    // falling-piece controller has not started: a stored game may not have been read yet);
    // false when it did nothing. Called at every moment the player may leave: the app going to
    // the background or quitting (here), a system key held and the shop buttons (the session
    // controller), and whatever else opens a shop mid-game, such as a boost button with no
    // units left; and by the session after a landing that earned money.
    bool SaveScene(const std::vector<engine::PrefChange>& alongside = {});
    // Deletes the stored game of this level and blocks every later save in this scene: game
    // over, play again and restart.
    void ClearSaves();

    // The resume step of the falling-piece controller: rebuilds the stored game into the scene
    // and `controller`. False (the scene untouched) when there is no usable stored game.
    bool Resume(BlockController& controller);
    // Reads the stored game over the state of the fresh scene and rebuilds the well, the camera
    // and the counters from it. False when the stored text is not a game at all.
    bool Generates();
    // Makes the falling piece of `state`; false, with nothing made, when it cannot be made or
    // does not fit the well.
    bool CreateBlock(engine::Ref<engine::Node>& Block, engine::Ref<game::Block>& block);
    // Reinstates the stored next piece (a new one when it does not fit the level).
    void CreateNextBlock();

    // The figure template a saved piece name stands for, and back: "Tee4(Clone)" is
    // "Figures/Tee4", a bomb "Bombs/Classic(Clone)" is "Figures/Bombs/Classic".
    static std::string TemplatePath(const std::string& blockName);
    static std::string BlockName(const std::string& templatePath);

    GameState state;
    engine::Ref<PlaneController> plane;
    engine::Ref<BlockController> blockController;
    engine::Ref<engine::Node> roll;
    // The level's session controller, whose earnings a saved game keeps.
    engine::Ref<PlaySession> session;
    // Saving is blocked (after game over or play again) for the rest of the scene.
    bool ClearS = false;
    engine::Ref<Generator> generator;
    engine::Ref<LevelSetting> levelSetting;
    // The camera rig: the node that moves up and down with the stack.
    engine::Ref<MainCamera> rig;

  private:
    // The live game into `s`; with `withGrid` false the well and the falling piece are left
    // out (the state of a scene whose game is not built yet).
    void Capture(GameState& s, bool withGrid) const;
    void RebuildGrid();
    void RebuildCamera(const GameState& fresh);
    // The stored counters, clock, score and speed, each checked against the range the rules can
    // reach (mended when outside), into the field, the session and the falling-piece control.
    void RebuildCounters(const GameState& fresh);
    // The most cubes a piece of the level brings into the well.
    int MostCubesOfAPiece() const;
    // A fresh falling piece when the stored one cannot be made.
    void FreshPiece(BlockController& controller);
    // Whether skin `skin` of set `set` exists; when not, notes it and mends both to the first
    // skin of the first set.
    bool CheckSkin(std::int32_t& set, std::int32_t& skin, const std::string& what);
    bool NextBlockFits(const SerializableNextBlock& next) const;
    std::string SceneName() const;

    // The stored text and what reading it found, for the warning a damaged one gets.
    std::string text_;
    Serializator::ReadResult read_;
    // What the restore mended, for the one warning it logs.
    std::vector<std::string> mended_;
    // The stored next piece has been used for the falling piece.
    bool nextBlockUsed_ = false;
    bool nextBlockMissing_ = false;
};

}  // namespace game
