#pragma once
// Critically damped smoothing of a value toward a target, one frame at a time. Used by the camera
// turns, the magnet's lift and counters that glide.

#include <glm/vec3.hpp>

namespace game {

// One step from `current` toward `target` over `deltaTime` seconds with smoothing time
// `smoothTime`; `velocity` carries the state between steps. There is no speed limit. The result
// never passes the target: when it would, it is the target and the velocity becomes 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

// The same step for the three components together; the overshoot test is made on the whole
// vector (a result past the target along the direction of travel is the target, velocity 0).
glm::vec3 SmoothDamp(glm::vec3 current, glm::vec3 target, glm::vec3& velocity, float smoothTime,
                     float deltaTime);

}  // namespace game
