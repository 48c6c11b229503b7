/*
 * Draws one speed per cloud at start, then each update adds Direction times that speed and tests
 * the new x.
 */
#include "scenery/CloudMover.h"

#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"

namespace game {

void CloudMover::Start() {
    Speed = engine::Random::Range(SpeedRange.x, SpeedRange.y);
}

void CloudMover::Update() {
    engine::Node* n = node();
    n->SetPosition(n->position() + Direction * Speed);
    if (n->position().x >= kRemoveX)
        scene()->Destroy(n);
}

}  // namespace game
