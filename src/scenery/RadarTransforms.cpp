/*
 * Turns a linked node one small step on each update.
 */
#include "scenery/RadarTransforms.h"

#include "platform/engine/Node.h"

namespace game {

void RadarTransforms::Start() {
    parent = node();
}

void RadarTransforms::Update() {
    // Multiplying on the right keeps the axis local to the child.
    if (engine::Node* c = child.get())
        c->SetLocalRotation(c->localRotation() *
                            glm::angleAxis(glm::radians(childRot), glm::vec3(0.0f, 0.0f, 1.0f)));
}

}  // namespace game
