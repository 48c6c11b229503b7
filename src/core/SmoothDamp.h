#pragma once
// Critically damped smoothing of a value toward a target, one frame at a time. Used by the camera
// turns, the magnet's lift and counters that glide.

namespace game {

// One step from `current` toward `target` over `deltaTime` seconds with smoothing time
// `smoothTime`; `velocity` carries the state between steps. There is no speed limit. The result
// never passes the target: when it would, it is the target and the velocity becomes 0.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

}  // namespace game
