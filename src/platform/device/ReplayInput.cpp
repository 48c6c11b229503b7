/*
 * Plays a recorded run back through three cursors that move only forward, one each over the
 * recording's frames, commands and checks. Events and commands are looked up by frame number, so
 * callers must ask in ascending order; results are matched by order of arrival. The first mismatch
 * is kept as text, and that text also marks the replay as diverged.
 */
#include "platform/device/ReplayInput.h"

#include <fmt/format.h>

namespace engine {

void ReplayInput::Poll(long frame, std::vector<InputEvent>& out) {
    const std::vector<ReplayFrame>& frames = replay_.frames;
    // Lines for frames already passed are dropped unplayed: with lines for 3 and 7, a first call
    // for 5 skips 3 and leaves 7 waiting.
    while (nextFrame_ < frames.size() && frames[nextFrame_].frame < frame)
        ++nextFrame_;
    if (nextFrame_ < frames.size() && frames[nextFrame_].frame == frame) {
        const std::vector<InputEvent>& events = frames[nextFrame_].events;
        out.insert(out.end(), events.begin(), events.end());
        ++nextFrame_;
    }
}

std::vector<ReplayCommand> ReplayInput::TakeCommands(long frame) {
    std::vector<ReplayCommand> out;
    const std::vector<ReplayCommand>& commands = replay_.commands;
    // Several commands may share a frame: with frames 4, 6, 6 a call for 6 steps over 4 and
    // returns two.
    while (nextCommand_ < commands.size() && commands[nextCommand_].frame <= frame) {
        if (commands[nextCommand_].frame == frame)
            out.push_back(commands[nextCommand_]);
        ++nextCommand_;
    }
    return out;
}

bool ReplayInput::Check(long frame, std::string_view text) {
    if (diverged())
        return false;
    // Compared as the file holds it: text that is not UTF-8 was written with replacements.
    const std::string written = ReplayFile::CheckLine(frame, text);
    const std::vector<ReplayCheck>& checks = replay_.checks;
    if (nextCheck_ >= checks.size()) {
        divergence_ = fmt::format(
            "frame {}: the replay reported {} where the recording has no "
            "more results",
            frame, text);
        return false;
    }
    const ReplayCheck& expected = checks[nextCheck_++];
    // The frame number is part of both lines, so the right result one frame late still differs.
    if (written != ReplayFile::CheckLine(expected.frame, expected.text)) {
        divergence_ =
            fmt::format("frame {}: the replay reported {} where the recording has, in frame {}, {}",
                        frame, text, expected.frame, expected.text);
        return false;
    }
    return true;
}

void ReplayInput::Finish(long frames) {
    const std::vector<ReplayCheck>& checks = replay_.checks;
    // A check recorded beyond the replayed frames is not missed: one in frame 120 counts after 120
    // frames, not after 100.
    if (diverged() || nextCheck_ >= checks.size() || checks[nextCheck_].frame > frames)
        return;
    divergence_ = fmt::format("frame {}: the recording reported {}, which the replay did not",
                              checks[nextCheck_].frame, checks[nextCheck_].text);
}

}  // namespace engine
