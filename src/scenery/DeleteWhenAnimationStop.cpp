/*
 * Turns the animation event into a request that the scene destroy the node.
 */
#include "scenery/DeleteWhenAnimationStop.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Scene.h"

namespace game {

void DeleteWhenAnimationStop::Load() {
    // The listener captures a Ref and tests it, so a late event does nothing.
    if (auto* animator = GetComponent<engine::Animator>())
        animator->AddEventListener(kEvent, [self = engine::Ref<DeleteWhenAnimationStop>(this)] {
            if (self)
                self->DestroyMe();
        });
}

void DeleteWhenAnimationStop::DestroyMe() {
    if (engine::Scene* s = scene())
        s->Destroy(node());
}

}  // namespace game
