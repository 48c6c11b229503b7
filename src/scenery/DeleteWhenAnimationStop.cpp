#include "scenery/DeleteWhenAnimationStop.h"

#include "platform/engine/Scene.h"

namespace game {

void DeleteWhenAnimationStop::DestroyMe() {
    if (engine::Scene* s = scene())
        s->Destroy(node());
}

}  // namespace game
