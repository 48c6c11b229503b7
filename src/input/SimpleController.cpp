/*
 * Turns a drag into repeated eight-way steps measured from startPos; Start must run first, because
 * with pixelsToMove still 0 each movement in the move area would fire a step.
 */
#include "input/SimpleController.h"

namespace game {

void SimpleController::Start() {
    TouchController::Start();
    pixelsToMove = StepLength(partScreenToMoveBlock);
}

void SimpleController::MoveBlock(const engine::Touch& touch) {
    EightWayMove(touch);
}

void SimpleController::Began(const engine::Touch& touch) {
    startPos = touch.position;
    isStartPosForMove = touch.position.y > static_cast<float>(screenSplitter);
}

void SimpleController::Moved(const engine::Touch& touch) {
    if (isStartPosForMove)
        StepWhenFarEnough(touch, pixelsToMove);
}

}  // namespace game
