#include "core/SmoothDamp.h"

#include <algorithm>

namespace game {

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    const float t = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / t;
    const float x = omega * deltaTime;
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    float result = target + (change + k) * e;
    // Never overshoot. The velocity would be (result - target) / deltaTime, which is 0 here; it is
    // set directly so that a zero-length frame cannot produce 0 / 0.
    if ((target > current) == (result > target)) {
        result = target;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace game
