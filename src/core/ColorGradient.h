#pragma once
// A colour gradient: colour keys at positions in [0, 1], evaluated by linear interpolation and
// held constant beyond the first and last key.

#include <glm/vec4.hpp>
#include <utility>
#include <vector>

namespace game {

class ColorGradient {
  public:
    ColorGradient() = default;
    explicit ColorGradient(std::vector<std::pair<float, glm::vec4>> keys);
    glm::vec4 Evaluate(float t) const;

  private:
    std::vector<std::pair<float, glm::vec4>> keys_;  // sorted by position
};

}  // namespace game
