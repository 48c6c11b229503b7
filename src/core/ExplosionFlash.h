#pragma once
// The look of a bomb's explosion: a hot flash that swells and fades while sparks fly outward,
// then removes itself.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class ExplosionFlash : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    float duration = 0.7f;
    float age = 0.0f;

  private:
    struct Spark {
        engine::Ref<engine::Node> node;
        glm::vec3 velocity;
    };
    std::vector<Spark> sparks_;
};

}  // namespace game
