/*
 * Holds the table that ties each play command to its stored key, default key, list title and
 * controller buttons. InfoOf finds a row by the enum's number alone, so the rows must stand in
 * ControlAction order. A row out of place would still compile, but would give one action the keys
 * and buttons of another.
 */
#include "input/ControlAction.h"

#include "core/PrefKeys.h"

namespace game {

using engine::Key;
using engine::PadButton;

// For example, CameraLeft is number 8, so InfoOf reads the ninth row; an action added in the
// middle of the enum needs its row at the same place. Each row points to its preference instead of
// holding the stored key, so a changed binding needs no change here.
const std::array<ControlActionInfo, kControlActionCount>& ControlActions() {
    using A = ControlAction;
    // Each face button rolls where it sits: Y at the top up, A at the bottom down, B on the
    // right to the right, X on the left to the left.
    static const std::array<ControlActionInfo, kControlActionCount> actions = {{
        {A::MoveRight,
         &PrefKeys::KeyMoveRight,
         Key::Right,
         LangKeys::KeysMoveRight,
         {PadButton::DPadRight, PadButton::LeftStickRight}},
        {A::MoveLeft,
         &PrefKeys::KeyMoveLeft,
         Key::Left,
         LangKeys::KeysMoveLeft,
         {PadButton::DPadLeft, PadButton::LeftStickLeft}},
        {A::MoveUp,
         &PrefKeys::KeyMoveUp,
         Key::Up,
         LangKeys::KeysMoveUp,
         {PadButton::DPadUp, PadButton::LeftStickUp}},
        {A::MoveDown,
         &PrefKeys::KeyMoveDown,
         Key::Down,
         LangKeys::KeysMoveDown,
         {PadButton::DPadDown, PadButton::LeftStickDown}},
        {A::RollUp,
         &PrefKeys::KeyRollUp,
         Key::W,
         LangKeys::KeysRollUp,
         {PadButton::Y, PadButton::RightStickUp}},
        {A::RollDown,
         &PrefKeys::KeyRollDown,
         Key::S,
         LangKeys::KeysRollDown,
         {PadButton::A, PadButton::RightStickDown}},
        {A::RollRight,
         &PrefKeys::KeyRollRight,
         Key::D,
         LangKeys::KeysRollRight,
         {PadButton::B, PadButton::RightStickRight}},
        {A::RollLeft,
         &PrefKeys::KeyRollLeft,
         Key::A,
         LangKeys::KeysRollLeft,
         {PadButton::X, PadButton::RightStickLeft}},
        {A::CameraLeft,
         &PrefKeys::KeyCameraLeft,
         Key::Q,
         LangKeys::KeysCameraLeft,
         {PadButton::LeftShoulder, PadButton::LeftShoulder}},
        {A::CameraRight,
         &PrefKeys::KeyCameraRight,
         Key::E,
         LangKeys::KeysCameraRight,
         {PadButton::RightShoulder, PadButton::RightShoulder}},
        {A::QuickDrop,
         &PrefKeys::KeyQuickDrop,
         Key::Space,
         LangKeys::KeysQuickDrop,
         {PadButton::RightTrigger, PadButton::LeftTrigger}},
    }};
    // The table is built on the first call and lasts until the program ends, so callers may keep
    // references to its rows.
    return actions;
}

}  // namespace game
