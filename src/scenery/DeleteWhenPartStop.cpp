#include "scenery/DeleteWhenPartStop.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"

namespace game {

void DeleteWhenPartStop::Start() {
    part = GetComponent<engine::ParticleSystem>();
    if (!part)
        engine::Log::Warning(
            "DeleteWhenPartStop on '{}' has no particle system; nothing is removed",
            node()->name());
}

void DeleteWhenPartStop::Update() {
    if (!part || !part->isStopped())
        return;
    engine::Node* target = node();
    // A top-level node has no parent to remove: it removes itself instead.
    if (DeleteParent && target->parent())
        target = target->parent();
    scene()->Destroy(target);
}

}  // namespace game
