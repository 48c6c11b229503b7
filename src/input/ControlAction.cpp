#include "input/ControlAction.h"

#include "persistence/PrefKeys.h"

namespace game {

using engine::Key;
using engine::PadButton;

const std::array<ControlActionInfo, kControlActionCount>& ControlActions() {
    using A = ControlAction;
    // The pad column shows arrows for the d-pad and the left stick (the key list says so), and
    // each face button where the roll it gives goes: Y at the top rolls up, A at the bottom
    // down, B on the right to the right, X on the left to the left.
    static const std::array<ControlActionInfo, kControlActionCount> actions = {{
        {A::MoveRight,
         PrefKeys::KeyMoveRight,
         Key::Right,
         LangKeys::KeysMoveRight,
         {PadButton::DPadRight, PadButton::LeftStickRight},
         "\u2192"},
        {A::MoveLeft,
         PrefKeys::KeyMoveLeft,
         Key::Left,
         LangKeys::KeysMoveLeft,
         {PadButton::DPadLeft, PadButton::LeftStickLeft},
         "\u2190"},
        {A::MoveUp,
         PrefKeys::KeyMoveUp,
         Key::Up,
         LangKeys::KeysMoveUp,
         {PadButton::DPadUp, PadButton::LeftStickUp},
         "\u2191"},
        {A::MoveDown,
         PrefKeys::KeyMoveDown,
         Key::Down,
         LangKeys::KeysMoveDown,
         {PadButton::DPadDown, PadButton::LeftStickDown},
         "\u2193"},
        {A::RollUp,
         PrefKeys::KeyRollUp,
         Key::W,
         LangKeys::KeysRollUp,
         {PadButton::Y, PadButton::RightStickUp},
         "Y"},
        {A::RollDown,
         PrefKeys::KeyRollDown,
         Key::S,
         LangKeys::KeysRollDown,
         {PadButton::A, PadButton::RightStickDown},
         "A"},
        {A::RollRight,
         PrefKeys::KeyRollRight,
         Key::D,
         LangKeys::KeysRollRight,
         {PadButton::B, PadButton::RightStickRight},
         "B"},
        {A::RollLeft,
         PrefKeys::KeyRollLeft,
         Key::A,
         LangKeys::KeysRollLeft,
         {PadButton::X, PadButton::RightStickLeft},
         "X"},
        {A::CameraLeft,
         PrefKeys::KeyCameraLeft,
         Key::Q,
         LangKeys::KeysCameraLeft,
         {PadButton::LeftShoulder, PadButton::LeftShoulder},
         "LB"},
        {A::CameraRight,
         PrefKeys::KeyCameraRight,
         Key::E,
         LangKeys::KeysCameraRight,
         {PadButton::RightShoulder, PadButton::RightShoulder},
         "RB"},
        {A::QuickDrop,
         PrefKeys::KeyQuickDrop,
         Key::Space,
         LangKeys::KeysQuickDrop,
         {PadButton::RightTrigger, PadButton::LeftTrigger},
         "RT / LT"},
    }};
    return actions;
}

}  // namespace game
