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
    glm::vec2 p = ScreenCentre(node);
    if (p.x < 0.0f)
        return false;
    InputEvent down{InputEvent::Type::Down, finger, p};
    InputEvent up{InputEvent::Type::Up, finger, p};
    input.Add(frame, down, false);
    input.Add(frame + 1, up, false);
    return true;
}

bool UiTesting::Drag(ScriptedInput& input, long frame, const Node* node, glm::vec2 delta,
                     int frames, int finger) {
    glm::vec2 p = ScreenCentre(node);
    if (p.x < 0.0f || frames < 1)
        return false;
    input.Add(frame, {InputEvent::Type::Down, finger, p}, false);
    for (int i = 1; i <= frames; ++i) {
        glm::vec2 at = p + delta * (static_cast<float>(i) / static_cast<float>(frames));
        input.Add(frame + i, {InputEvent::Type::Move, finger, at}, false);
    }
    input.Add(frame + frames + 1, {InputEvent::Type::Up, finger, p + delta}, false);
    return true;
}

}  // namespace engine
