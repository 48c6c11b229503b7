#pragma once
// A ticking clockwork: the frame times add up, and on the first frame the sum exceeds
// `rotationQuantity` the wheel jumps `rotationSpeed` degrees about its own back axis (0, 0, -1)
// and the sum starts again from 0.

#include "platform/engine/Component.h"

namespace game {

class RotateClockwork : public engine::Component {
  public:
    engine::Ref<engine::Node> clockwork;  // the wheel
    float rotationSpeed = 5.0f;           // degrees per tick
    float rotationQuantity = 0.3f;        // seconds between ticks
    float timer = 0.0f;

    void Update() override;
};

}  // namespace game
