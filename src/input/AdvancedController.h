#pragma once
// The Advanced scheme: each touch gives at most one action, decided in the first frame in which
// the finger moves more than TouchDeltaPosition pixels within that frame, in the direction from
// the touch-down point to the finger. A swipe that begins in the bottom quarter of the screen
// rotates the piece (four-way rotation); one that begins higher moves it one cell (four-way
// move). A touch that begins within 3 pixels of the bottom edge does nothing.

#include "input/TouchController.h"

namespace game {

class AdvancedController : public TouchController {
  protected:
    void Began(const engine::Touch& touch) override;
    void Moved(const engine::Touch& touch) override;
    void Ended(const engine::Touch& touch) override;
};

}  // namespace game
