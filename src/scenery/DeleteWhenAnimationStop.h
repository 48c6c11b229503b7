#pragma once
// Removes its node when the node's animation ends: the clip's last event calls DestroyMe.

#include "platform/engine/Component.h"

namespace game {

class DeleteWhenAnimationStop : public engine::Component {
  public:
    void DestroyMe();
};

}  // namespace game
