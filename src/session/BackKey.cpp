/*
 * Asks the input for keyboard and controller afresh at each call and keeps no state; either one is
 * enough.
 */
#include "session/BackKey.h"

#include "platform/device/Input.h"

namespace game {

using engine::Input;

bool BackKey::Pressed() {
    return Input::GetKeyDown(engine::Key::Escape) ||
           Input::GetPadButtonDown(engine::PadButton::Start);
}

bool BackKey::Held() {
    return Input::GetKey(engine::Key::Escape) || Input::GetPadButton(engine::PadButton::Start);
}

}  // namespace game
