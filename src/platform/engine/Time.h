#pragma once
// Frame timing as the game sees it. Written by the Application once per frame.

namespace engine {

class Time {
  public:
    // Game time of this frame (clamped after a stall).
    static float deltaTime() { return delta_; }
    // Game time since the start of the run.
    static float time() { return time_; }
    // Real time of this frame and since start, unaffected by clamping.
    static float unscaledDeltaTime() { return realDelta_; }
    static float realtimeSinceStartup() { return realTime_; }
    // Game time since the loaded scene was built.
    static float timeSinceLevelLoad() { return time_ - levelLoadTime_; }
    static float fixedDeltaTime() { return fixedDelta_; }
    static long frameCount() { return frame_; }
    static bool inFixedStep() { return inFixed_; }

    // The longest frame the game simulates; a longer stall is cut to this.
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

  private:
    friend class Application;
    friend class TimeControl;
    static inline float delta_ = 0.0f;
    static inline float time_ = 0.0f;
    static inline float realDelta_ = 0.0f;
    static inline float realTime_ = 0.0f;
    static inline float levelLoadTime_ = 0.0f;
    static inline float fixedDelta_ = kDefaultFixedDeltaTime;
    static inline long frame_ = 0;
    static inline bool inFixed_ = false;
};

// Lets tests and the Application set the clock directly.
class TimeControl {
  public:
    static void Reset() {
        Time::delta_ = Time::time_ = Time::realDelta_ = Time::realTime_ = 0.0f;
        Time::levelLoadTime_ = 0.0f;
        Time::frame_ = 0;
        Time::inFixed_ = false;
    }
    static void SetFixedDeltaTime(float dt) { Time::fixedDelta_ = dt; }
};

}  // namespace engine
