#pragma once
// The touch control schemes the player chooses between in the settings, stored as an int under
// "ControlMode".

#include <cstdint>

namespace game {

enum class ControlMode : std::int32_t { Simple = 0, Advanced = 1, Drag = 2 };

inline constexpr int kControlModeCount = 3;

// The scheme's name, for the log ("Simple", "Advanced", "Drag").
constexpr const char* ControlModeName(ControlMode mode) {
    switch (mode) {
        case ControlMode::Advanced:
            return "Advanced";
        case ControlMode::Drag:
            return "Drag";
        case ControlMode::Simple:
        default:
            return "Simple";
    }
}

}  // namespace game
