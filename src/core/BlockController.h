#pragma once
// The falling piece: makes the first piece of a game, lets each piece fall to its waiting height
// below the camera and drop on the quick drop, maps the player's screen-relative commands to
// moves and turns in the well's axes by the camera's quarter, and turns the camera around the
// well in smooth quarter turns.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>

#include "core/PieceSupply.h"
#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class Block;
class Generator;
class LevelSetting;
class PlaneController;

class BlockController : public engine::Component, public PieceSupply {
  public:
    void Load() override;
    // Resumes the stored game of this level or starts a new one, and registers the piece.
    void Start() override;
    // Camera turn and fall; nothing at all while paused.
    void Update() override;

    // Move code 0..3 (right, left, up, down on the screen).
    void MoveWithDir(int Act);
    // Subtracts `direction` from the root's position, recomputes landing rows and shadows and
    // raises "MoveBlock".
    void MoveBlock(const glm::vec3& direction);
    // Rotation code 0..3 (swipe up, down, right, left).
    void RotateWithDir(int Act);
    // A quarter turn of the camera, to the left when `Left`.
    void RotateCam(bool Left);
    void TurboDown();
    void StopBlock();
    // Replaces the falling piece by `newBlock` (a bomb in its place) and registers it.
    void ChangeCurrentBlock(Block* newBlock);
    // What the field asks once it has taken the piece into the well or blown it up.
    void ForgetPiece() override;
    void BringNextPiece() override;

    // trunc(targetRotate / 90) modulo 4; a target of 360 counts as quarter 0.
    int Quarter() const;
    // Whether the start step resumed a stored game (false before it has run, and for a new
    // game).
    bool resumedGame() const { return resumedGame_; }

    // Move action by quarter (row) and move code (column).
    std::int32_t Directions[4][4] = {{0, 1, 2, 3}, {3, 2, 0, 1}, {1, 0, 3, 2}, {2, 3, 1, 0}};
    // Turn action by quarter (row) and rotation code (column).
    std::int32_t DirectionsRotate[4][4] = {{0, 1, 2, 3}, {2, 3, 1, 0}, {1, 0, 3, 2}, {3, 2, 0, 1}};

    engine::Ref<engine::Node> blockTransform;
    engine::Ref<Block> block;
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::Node> roll;
    engine::Ref<Generator> generator;
    engine::Ref<PlaneController> planeController;
    // The session controller: pause and game over.
    engine::Ref<PlaySession> uiController;
    engine::Ref<LevelSetting> levelSetting;
    float startSpeedFall = 10.0f;
    float SpeedFall = 3.0f;
    bool stopPosPassed = false;
    float stopBlockPosYCamOffset = -5.0f;
    float targetRotate = 0.0f;
    float smoothTime = 0.3f;
    float yVelocity = 0.0f;

    // Rebuilds the stored game of this level into this controller (grid, camera, counters, the
    // falling piece into blockTransform/block, the next-piece descriptor) and returns true; the
    // save-and-restore component installs it. Unset, or returning false, starts a new game.
    std::function<bool(BlockController&)> resumeSavedGame;

  private:
    // Makes `piece` the falling piece and registers it with the field.
    void RegisterPiece(Block* piece);
    bool paused() const;
    float CameraY() const;
    void TurnCamera(float deltaTime);

    bool resumedGame_ = false;
};

}  // namespace game
