#pragma once
// The touches of this frame as the control schemes read them.

#include <vector>

#include "platform/device/Input.h"

namespace game {

class InputHelper {
  public:
    // A new list with a copy of every touch on the screen, in the platform's order.
    static std::vector<engine::Touch> GetTouches();
};

}  // namespace game
