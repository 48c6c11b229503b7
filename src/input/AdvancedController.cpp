/*
 * Turns a touch into at most one roll or move: Began arms it, the first fast enough frame in Moved
 * spends it, and Ended disarms it.
 */
#include "input/AdvancedController.h"

#include <glm/geometric.hpp>

namespace game {

void AdvancedController::Began(const engine::Touch& touch) {
    startPos = touch.position;
    moved = false;
}

void AdvancedController::Moved(const engine::Touch& touch) {
    if (moved || !(glm::length(touch.deltaPosition) > TouchDeltaPosition))
        return;
    // Spent before the zone is tested, so a swipe from the bottom edge cannot act later.
    moved = true;
    if (startPos.y < static_cast<float>(screenSplitter)) {
        if (startPos.y > kBottomEdge)
            RotateBlock(touch);
    } else {
        MoveBlock(touch);
    }
}

void AdvancedController::Ended(const engine::Touch& touch) {
    (void)touch;
    moved = true;
}

}  // namespace game
