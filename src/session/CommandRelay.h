#pragma once
// The player's commands on their way to the falling piece: the touch schemes, the keys, the
// on-screen buttons and the bot give them here, and they reach the piece only while play runs
// (the session's pause drops them). The codes pass through unchanged; the falling piece maps
// them onto the well by the camera's quarter.

#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class BlockController;

class CommandRelay : public engine::Component {
  public:
    // Takes the falling piece and the session from the scene registry unless the scene set them.
    void Load() override;

    // Move code 0..3 (right, left, up, down on the screen): MoveWithDir of the falling piece.
    void MoveBlock(int direction);
    // Rotation code 0..3 (swipe up, down, right, left): RotateWithDir.
    void RotateBlock(int direction);
    // A quarter turn of the camera, to the left when `direction`: RotateCam.
    void RotateCamera(bool direction);
    // The quick drop: TurboDown.
    void AcceleratedFall();

    engine::Ref<BlockController> blockController;
    // Whose pause drops the commands.
    engine::Ref<PlaySession> session;

  private:
    BlockController* Target() const;
};

}  // namespace game
