#pragma once
// Removes its node when the node's animation ends: the clip's last event, "DestroyMe", calls
// DestroyMe. When the node has an Animator the component listens to that event by itself.

#include "platform/engine/Component.h"

namespace game {

class DeleteWhenAnimationStop : public engine::Component {
  public:
    static constexpr const char* kEvent = "DestroyMe";

    void Load() override;
    void DestroyMe();
};

}  // namespace game
