#pragma once
// Makes a bomb look lit: the spark at its fuse's tip flickers and the body's glow pulses like a
// slow heartbeat. Look only: it takes no numbers from the game's random sequence, and in a run
// that draws nothing it switches itself off.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class BombFuse : public engine::Component {
  public:
    // Takes the body's glow as the strongest it will pulse to.
    void Start() override;
    void Update() override;

    engine::Ref<engine::MeshRenderer> body;
    engine::Ref<engine::SpriteRenderer> sparkCore, sparkHalo;

  private:
    glm::vec3 glow_{0.0f};
};

}  // namespace game
