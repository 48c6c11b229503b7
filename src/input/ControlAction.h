#pragma once
// The player's commands that keys and game controllers give in play, each with the session
// controller's call it makes, its stored key binding and its fixed controller buttons.

#include <array>
#include <string_view>

#include "core/PrefKeys.h"
#include "lang/LangKeys.h"
#include "platform/device/Input.h"

namespace game {

// The order is the order of the settings' key list; stored bindings go by name, not number.
enum class ControlAction {
    MoveRight,
    MoveLeft,
    MoveUp,
    MoveDown,
    RollUp,
    RollDown,
    RollRight,
    RollLeft,
    CameraLeft,
    CameraRight,
    QuickDrop,
    Count
};

inline constexpr int kControlActionCount = static_cast<int>(ControlAction::Count);

struct ControlActionInfo {
    ControlAction action;
    // Where the key is stored (by key name) and the key a new player has.
    const TextPref* pref;
    engine::Key defaultKey;
    // The action's name in the key list.
    LangKey title;
    // The controller buttons that give it (the second may repeat the first).
    std::array<engine::PadButton, 2> pad;
};

// Every action, in ControlAction order.
const std::array<ControlActionInfo, kControlActionCount>& ControlActions();
inline const ControlActionInfo& InfoOf(ControlAction action) {
    return ControlActions()[static_cast<size_t>(action)];
}

// The move code of a move action (0 right, 1 left, 2 up, 3 down), the rotation code of a roll
// (0 up, 1 down, 2 right, 3 left); -1 for the other actions.
constexpr int MoveCode(ControlAction a) {
    const int i = static_cast<int>(a) - static_cast<int>(ControlAction::MoveRight);
    return i >= 0 && i < 4 ? i : -1;
}
constexpr int RotationCode(ControlAction a) {
    const int i = static_cast<int>(a) - static_cast<int>(ControlAction::RollUp);
    return i >= 0 && i < 4 ? i : -1;
}

}  // namespace game
