/*
 * Moves a value toward its target as a critically damped spring, in a scalar and a vector form
 * with the same arithmetic. The caller must keep one velocity per smoothed value and pass it back
 * at each step.
 */
#include "core/SmoothDamp.h"

#include <algorithm>
#include <glm/geometric.hpp>

namespace game {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // The floor keeps omega finite when the smoothing time is zero or negative.
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715 = 0.368.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    // From 0 toward 10 at rest, with smoothTime 1 and deltaTime 0.5, change and k are both -10, so
    // the result is 10 - 20 * 0.368 = 2.63.
    float result = target + (change + k) * e;
    // Never overshoot. The velocity would be (result - target) / deltaTime, which is 0 here; it is
    // set directly so that a zero-length frame cannot produce 0 / 0.
    if ((target > current) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const glm::vec3 change = current - target;
    const glm::vec3 k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    glm::vec3 result = target + (change + k) * e;
    // One component may pass its target while the sum stays at or below zero; the step is then
    // kept.
    if (glm::dot(target - current, result - target) > 0.0f) {
        result = target;
        velocity = glm::vec3(0.0f);
    }
    return result;
}

}  // namespace game
