#pragma once
// The Drag scheme: above the bottom quarter of the screen it steps the piece like the Simple
// scheme (eight-way steps, one per step length of travel); a swipe that begins in the bottom
// quarter rotates the piece once, like the Advanced scheme (four-way rotation, decided in the
// first frame the finger moves more than TouchDeltaPosition pixels). A touch that begins within
// 3 pixels of the bottom edge does not rotate.

#include "input/TouchController.h"

namespace game {

class DragController : public TouchController {
  public:
    // The movement within one frame, pixels, that a rotating swipe must exceed.
    float TouchDeltaPosition = 10.0f;
    // The screen width is divided by it to give the step length.
    int partScreenToMoveBlock = 10;
    // The touch's one rotation has been used.
    bool moved = false;
    // The top of the bottom quarter, pixels.
    int screenSplitter = 0;
    // The step length, pixels.
    int pixelsToMove = 0;
    // The current touch began in the move area.
    bool isStartPosForMove = false;

    void Start() override;
    // The eight-way move.
    void MoveBlock(const engine::Touch& touch) override;

  protected:
    void Began(const engine::Touch& touch) override;
    void Moved(const engine::Touch& touch) override;
    void Ended(const engine::Touch& touch) override;
};

}  // namespace game
