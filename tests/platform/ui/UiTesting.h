#pragma once
// Helpers for tests that press widgets the way a player does: find a widget's centre on
// screen and schedule touches there.

#include <glm/vec2.hpp>

#include "platform/device/ScriptedInput.h"

namespace engine {

class Node;

class UiTesting {
  public:
    // Centre of the node's rectangle in screen pixels, origin bottom left (touch coordinates).
    // (-1, -1) when the node is under no canvas.
    static glm::vec2 ScreenCentre(const Node* node);
    // Schedules a tap on the node: finger down at `frame`, up at `frame + 1`.
    static bool Tap(ScriptedInput& input, long frame, const Node* node, int finger = 0);
    // Schedules a drag from the node's centre by `delta` pixels over `frames` frames.
    static bool Drag(ScriptedInput& input, long frame, const Node* node, glm::vec2 delta,
                     int frames, int finger = 0);
};

}  // namespace engine
