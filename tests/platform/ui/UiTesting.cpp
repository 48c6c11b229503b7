/*
 * Turns a node into a screen point through the canvas above it and schedules scripted touches
 * there; nothing is pressed until the caller runs frames, and false means nothing was scheduled.
 */
#include "platform/ui/UiTesting.h"

#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"

namespace engine {

glm::vec2 UiTesting::ScreenCentre(const Node* node) {
    Canvas* c = node ? node->GetComponentInParent<Canvas>() : nullptr;
    if (!c)
        return {-1.0f, -1.0f};
    return c->ScreenRectOf(node).centre();
}

bool UiTesting::Tap(ScriptedInput& input, long frame, const Node* node, int finger) {
    const glm::vec2 p = ScreenCentre(node);
    // Any negative x counts as no canvas, so a widget centred left of the screen is refused too.
    if (p.x < 0.0f)
        return false;
    input.Tap(frame, p, finger);
    return true;
}

bool UiTesting::Drag(ScriptedInput& input, long frame, const Node* node, glm::vec2 delta,
                     int frames, int finger) {
    const glm::vec2 p = ScreenCentre(node);
    if (p.x < 0.0f || frames < 1)
        return false;
    input.Drag(frame, p, delta, frames, finger);
    return true;
}

}  // namespace engine
