/*
 * Walks the recorded frame lines in step with the frames played: a line may give a new delta or
 * time, and whatever it leaves out carries on from the frame before.
 */
#include "platform/device/ReplayClock.h"

namespace engine {

ReplayClock::ReplayClock(const ReplayFile& replay) : replay_(replay), dt_(replay.header.dt) {}

float ReplayClock::NextDelta() {
    ++frame_;
    const std::vector<ReplayFrame>& frames = replay_.frames;
    // next_ only moves forward, so the recorded frames must be in ascending order.
    while (next_ < frames.size() && frames[next_].frame < frame_)
        ++next_;
    if (next_ < frames.size() && frames[next_].frame == frame_) {
        const ReplayFrame& f = frames[next_];
        if (f.dt)
            dt_ = *f.dt;
        // The same sum the recorder predicted (and a fixed clock makes).
        now_ = f.now ? *f.now : now_ + static_cast<double>(dt_);
    } else {
        now_ += static_cast<double>(dt_);
    }
    return dt_;
}

}  // namespace engine
