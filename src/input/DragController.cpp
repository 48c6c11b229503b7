/*
 * Feeds touches either to the Simple scheme's stepping or to one block rotation, depending on
 * isStartPosForMove.
 */
#include "input/DragController.h"

#include <glm/geometric.hpp>

namespace game {

void DragController::Began(const engine::Touch& touch) {
    SimpleController::Began(touch);
    moved = false;
}

void DragController::Moved(const engine::Touch& touch) {
    if (isStartPosForMove) {
        SimpleController::Moved(touch);
        return;
    }
    if (glm::length(touch.deltaPosition) > TouchDeltaPosition && !moved &&
        startPos.y > kBottomEdge) {
        moved = true;
        RotateBlock(touch);
    }
}

void DragController::Ended(const engine::Touch& touch) {
    (void)touch;
    // Blocks a rotation until Began clears the flag for the next touch.
    moved = true;
}

}  // namespace game
