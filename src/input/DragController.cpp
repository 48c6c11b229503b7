/*
 * Sorts each touch by where it began: Began compares the start with screenSplitter, and Moved then
 * either steps or rotates the piece, using the pixel sizes Start worked out.
 */
#include "input/DragController.h"

#include <glm/geometric.hpp>

namespace game {

void DragController::Start() {
    TouchController::Start();
    screenSplitter = QuarterOfScreenHeight();
    pixelsToMove = StepLength(partScreenToMoveBlock);
}

void DragController::MoveBlock(const engine::Touch& touch) {
    EightWayMove(touch);
}

void DragController::Began(const engine::Touch& touch) {
    startPos = touch.position;
    moved = false;
    // Decided once per touch, so a finger crossing the line keeps its role.
    isStartPosForMove = touch.position.y > static_cast<float>(screenSplitter);
}

void DragController::Moved(const engine::Touch& touch) {
    if (isStartPosForMove) {
        StepWhenFarEnough(touch, pixelsToMove);
        return;
    }
    // Measures one frame's movement, not the total: a steady 4 pixels per frame never rotates.
    if (glm::length(touch.deltaPosition) > TouchDeltaPosition && !moved &&
        startPos.y > kBottomEdge) {
        moved = true;
        RotateBlock(touch);
    }
}

void DragController::Ended(const engine::Touch& touch) {
    (void)touch;
    moved = true;
}

}  // namespace game
