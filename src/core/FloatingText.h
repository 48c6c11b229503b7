#pragma once
// A short-lived text over the play screen ("X2", "+25s"): it pops in, rises and fades, then
// removes itself. Placed by its node's local position relative to the screen centre (pixels of
// the 1080 × 1920 reference screen).

#include <glm/vec4.hpp>
#include <string>

#include "platform/engine/Component.h"

namespace game {

class FloatingText : public engine::Component {
  public:
    void Update() override;
    void OnGui() override;

    std::string text;
    float fontSize = 110.0f;  // on the reference screen
    glm::vec4 color{1.0f, 0.93f, 0.55f, 1.0f};
    float lifetime = 1.4f;
    float rise = 260.0f;  // reference pixels over the lifetime
    float age = 0.0f;
};

}  // namespace game
