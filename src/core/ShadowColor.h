#pragma once
// On a landing-shadow mark: colours the mark's picture by its height in the well, or red where
// landing would push the piece out of the top.

#include <glm/vec4.hpp>

#include "core/ColorGradient.h"
#include "platform/engine/Component.h"

namespace game {

class ShadowColor : public engine::Component {
  public:
    // deadColor if `beGameOver`, else colorSpectrum at (y + 0.4) / Y of this node.
    void AutoColor(bool beGameOver);
    // The colour of the mark's picture.
    glm::vec4 color() const;

    ColorGradient colorSpectrum = DefaultSpectrum();
    glm::vec4 deadColor{1.0f, 0.0f, 0.0f, 1.0f};

    static ColorGradient DefaultSpectrum();
};

}  // namespace game
