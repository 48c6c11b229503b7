/*
 * Hands callers the platform's touch list by value, without filtering it.
 */
#include "input/InputHelper.h"

namespace game {

std::vector<engine::Touch> InputHelper::GetTouches() {
    return engine::Input::touches();
}

}  // namespace game
