#pragma once
// A play-screen control that sits under the thumb of the hand holding the phone (quick drop,
// the row of rotation buttons). It is laid out for the right hand; for the left hand its place
// is mirrored left to right (anchors, pivot and offset), so a control at the bottom right moves
// to the bottom left at the same distance from the edge, in either arrangement of the screen.

#include "platform/engine/Component.h"

namespace game {

class HandedLayout : public engine::Component {
  public:
    void SetLeftHanded(bool left);
    bool leftHanded() const { return left_; }

  private:
    bool left_ = false;
};

}  // namespace game
