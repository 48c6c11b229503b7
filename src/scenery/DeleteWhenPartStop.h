#pragma once
// Removes a finished effect: once the particle system on this node has stopped (no emission and
// no particle left), destroys the parent node when `DeleteParent` is set, else this node.

#include "platform/engine/Component.h"
#include "platform/render/ParticleSystem.h"

namespace game {

class DeleteWhenPartStop : public engine::Component {
  public:
    engine::Ref<engine::ParticleSystem> part;
    bool DeleteParent = false;

    void Start() override;
    void Update() override;
};

}  // namespace game
