#pragma once
// On a blasted cube: starts the material's dissolve on the next frame and removes the cube 6 s
// later.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class BlockDeleteAtTime : public engine::Component {
  public:
    static constexpr float kLifetime = 6.0f;
    void Load() override;
    void Start() override;

    engine::Ref<engine::MeshRenderer> target;
};

}  // namespace game
