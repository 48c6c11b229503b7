#pragma once
// The stand of the skin model in the chest: it turns the model slowly, lifts it out of the chest
// while the chest is open and lowers it inside while the chest closes, so the swap happens out
// of sight.

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ShopModelStand : public engine::Component {
  public:
    engine::Ref<engine::Animator> chest;  // its bool "IsOpen"
    glm::vec3 shownPosition{0.0f, 4.9f, 0.0f};
    glm::vec3 hiddenPosition{0.0f, 1.6f, 0.0f};
    float shownScale = 1.0f;
    float hiddenScale = 0.5f;
    float turnSpeed = 40.0f;  // degrees per second
    float smoothTime = 0.14f;

    void Update() override;

  private:
    glm::vec3 velocity_{0.0f};
    float scaleVelocity_ = 0.0f;
};

}  // namespace game
