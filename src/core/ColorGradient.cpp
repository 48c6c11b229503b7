/*
 * Sorts the keys once at construction, so evaluation can walk them upwards and blend the pair
 * around t.
 */
#include "core/ColorGradient.h"

#include <algorithm>
#include <cmath>

namespace game {

ColorGradient::ColorGradient(std::vector<std::pair<float, glm::vec4>> keys)
    : keys_(std::move(keys)) {
    // Stable, so keys sharing a position keep their given order: the first ends the blend below,
    // the last starts the one above.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

glm::vec4 ColorGradient::Evaluate(float t) const {
    if (keys_.empty())
        return glm::vec4(1.0f);
    if (std::isnan(t) || t <= keys_.front().first)
        return keys_.front().second;
    for (size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].first) {
            const auto& [t0, c0] = keys_[i - 1];
            const auto& [t1, c1] = keys_[i];
            const float span = t1 - t0;
            // Keys at 0.2 and 0.6 with t = 0.3 give f = 0.25.
            const float f = span > 0.0f ? (t - t0) / span : 1.0f;
            return c0 + (c1 - c0) * f;
        }
    }
    return keys_.back().second;
}

}  // namespace game
