#pragma once
// A play-screen control that sits under the thumb of the hand holding the phone (quick drop,
// the row of rotation buttons). It is laid out for the right hand; for the left hand its place
// is mirrored left to right (anchors, pivot and offset), so a control at the bottom right moves
// to the bottom left at the same distance from the edge.

#include <glm/vec2.hpp>

#include "platform/engine/Component.h"

namespace game {

class HandedLayout : public engine::Component {
  public:
    // Remembers the right-hand placement of its node (a control on a hidden node may be set
    // to a hand before it loads: the placement is taken then, before the first change).
    void Load() override;
    void SetLeftHanded(bool left);
    bool leftHanded() const { return left_; }

  private:
    void Capture();
    glm::vec2 anchorMin_{0.5f}, anchorMax_{0.5f}, pivot_{0.5f}, position_{0.0f};
    bool captured_ = false;
    bool left_ = false;
};

}  // namespace game
