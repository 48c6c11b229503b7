#pragma once
// Positions to grid indices: the truncation toward zero of each coordinate, and the snapping of
// quarter-turn rotations to their exact values.

#include <cmath>
#include <glm/gtc/quaternion.hpp>

namespace game {

// trunc(v) as an int; values far outside any well are clamped so the conversion stays defined.
inline int Trunc(float v) {
    if (!(v > -1.0e6f))
        return -1000000;
    if (v > 1.0e6f)
        return 1000000;
    return static_cast<int>(v);
}

// A rotation that is a combination of quarter turns, rebuilt from its exact matrix so that turns
// do not accumulate rounding errors; any other rotation is returned as it is.
glm::quat SnapQuarterTurns(const glm::quat& q);

}  // namespace game
