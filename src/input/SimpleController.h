#pragma once
// The Simple scheme: a drag that begins above the bottom quarter of the screen steps the piece
// once per step length of travel (a tenth of the screen width by default), each step classified
// by the eight-way rule from the point where the previous one fired. Touches that begin in the
// bottom quarter do nothing; the piece turns with the on-screen rotation buttons instead.

#include "input/TouchController.h"

namespace game {

class SimpleController : public TouchController {
  public:
    // The screen width is divided by it to give the step length.
    int partScreenToMoveBlock = 10;
    // The step length, pixels.
    int pixelsToMove = 0;
    // The current touch began in the move area.
    bool isStartPosForMove = false;

    // Takes the thresholds of the screen as it is now.
    void Start() override;
    // The eight-way move.
    void MoveBlock(const engine::Touch& touch) override;

  protected:
    void Began(const engine::Touch& touch) override;
    void Moved(const engine::Touch& touch) override;
};

}  // namespace game
