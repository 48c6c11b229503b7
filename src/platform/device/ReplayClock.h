#pragma once
// The frame clock of a replay: the recorded deltas and real times, frame by frame, so the
// replayed run sees the very numbers the recorded one saw - a wall-clock run included.

#include "platform/device/ReplayFile.h"
#include "platform/engine/Application.h"

namespace engine {

class ReplayClock : public FrameClock {
  public:
    // `replay` must outlive the clock.
    explicit ReplayClock(const ReplayFile& replay);
    // The next frame's delta (frames after the recorded ones repeat the last).
    float NextDelta() override;
    double Now() override { return now_; }

  private:
    const ReplayFile& replay_;
    size_t next_ = 0;
    long frame_ = 0;
    float dt_;
    double now_ = 0.0;
};

}  // namespace engine
