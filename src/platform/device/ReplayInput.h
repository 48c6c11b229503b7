#pragma once
// The input of a replay: each frame's recorded events, the commands recorded for its update
// steps, and the recorded results to hold the replayed run's results against.

#include <string>
#include <string_view>
#include <vector>

#include "platform/device/Input.h"
#include "platform/device/ReplayFile.h"

namespace engine {

class ReplayInput : public InputSource {
  public:
    // `replay` must outlive the input.
    explicit ReplayInput(const ReplayFile& replay) : replay_(replay) {}

    void Poll(long frame, std::vector<InputEvent>& out) override;

    // The commands recorded for `frame`, in the order they were issued; each is handed out
    // once, and frames are asked for in order.
    std::vector<ReplayCommand> TakeCommands(long frame);

    // Holds a result the replay reports in `frame` against the recording's next one. The first
    // difference is kept; false once there is one.
    bool Check(long frame, std::string_view text);
    // At the end of a replay that ran `frames` frames: a recorded result in those frames that
    // the replay did not report is a difference too.
    void Finish(long frames);
    bool diverged() const { return !divergence_.empty(); }
    // What differed first, in words ("frame 120: ...").
    const std::string& divergence() const { return divergence_; }

  private:
    const ReplayFile& replay_;
    size_t nextFrame_ = 0;
    size_t nextCommand_ = 0;
    size_t nextCheck_ = 0;
    std::string divergence_;
};

}  // namespace engine
