#pragma once
// Helpers for tests that press widgets the way a player does: find a widget's centre on
// screen and schedule touches there.

#include <glm/vec2.hpp>
#include <string>
#include <vector>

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

    // What a finished screen must hold to, in canvas units of the reference screen.
    struct LayoutRules {
        float minFontSize = 26.0f;      // smallest text drawn
        float minTouchTarget = 100.0f;  // shorter side of anything that takes a press
        // A backdrop this opaque over (nearly) the whole screen hides what is drawn before it.
        float coveringAlpha = 0.6f;
        // A picture fainter than this that takes no touch is a backdrop, whatever its size.
        float backdropAlpha = 0.35f;
    };
    // Walks every visible widget of every canvas (what the player sees now) and describes each
    // fault, by node path: two drawn widgets that overlap although neither contains the other
    // (backdrops aside: full-screen pictures, and faint ones that take no touch), a text that does
    // not fit its box or is drawn smaller than the rules allow, a widget that reaches off the
    // screen, a touch target that is too small. Texts count by the glyphs they draw, images by
    // their rectangles.
    static std::vector<std::string> LayoutProblems(const LayoutRules& rules);
    static std::vector<std::string> LayoutProblems() { return LayoutProblems(LayoutRules{}); }
    // "Root/Panel/Button": the names from the top of the node's scene.
    static std::string PathOf(const Node* node);
};

}  // namespace engine
