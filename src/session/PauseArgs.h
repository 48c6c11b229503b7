#pragma once
// Arguments of the "Pause" event: the new pause value.

namespace game {

struct PauseArgs {
    explicit PauseArgs(bool value) : PauseValue(value) {}
    bool PauseValue;
};

}  // namespace game
