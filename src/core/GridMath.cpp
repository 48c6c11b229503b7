/*
 * Restores exact quarter turns by rounding the rotation matrix, whose entries are then only 0, 1
 * or -1.
 */
#include "core/GridMath.h"

#include <glm/mat3x3.hpp>

namespace game {

glm::quat SnapQuarterTurns(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            const float rounded = std::round(m[c][r]);
            // A 45 degree turn has entries near 0.707, so it is returned untouched.
            if (std::abs(m[c][r] - rounded) > 1.0e-3f)
                return q;
            m[c][r] = rounded;
        }
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace game
