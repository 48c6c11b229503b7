#pragma once
// The Drag scheme: above the bottom quarter of the screen it steps the piece like the Simple
// scheme (eight-way steps, one per step length of travel), whose thresholds and state it shares;
// a swipe that begins in the bottom quarter rotates the piece once, like the Advanced scheme
// (four-way rotation, decided in the first frame the finger moves more than TouchDeltaPosition
// pixels). A touch that begins within 3 pixels of the bottom edge does not rotate.

#include "input/SimpleController.h"

namespace game {

class DragController : public SimpleController {
  protected:
    // `moved` is whether the touch's one rotation has been used.
    void Began(const engine::Touch& touch) override;
    void Moved(const engine::Touch& touch) override;
    void Ended(const engine::Touch& touch) override;
};

}  // namespace game
