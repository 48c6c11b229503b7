/*
 * Turns a wheel in separate ticks, timed by summing frame times.
 */
#include "scenery/RotateClockwork.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"

namespace game {

void RotateClockwork::Update() {
    timer += engine::Time::deltaTime();
    // rotationQuantity is the wait between ticks, not an angle.
    if (timer <= rotationQuantity)
        return;
    if (engine::Node* wheel = clockwork.get())
        wheel->SetLocalRotation(
            wheel->localRotation() *
            glm::angleAxis(glm::radians(rotationSpeed), glm::vec3(0.0f, 0.0f, -1.0f)));
    // Overshoot is dropped, so intervals run slightly long.
    timer = 0.0f;
}

}  // namespace game
