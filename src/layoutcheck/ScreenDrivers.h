#pragma once
// The screens the layout check opens: a table of drivers, each of which brings up one screen or
// a family of them (the play screen, the settings, the game over, a shop, the tutorial) in each
// state a player meets, with the longest texts those states show, and checks every state. A new
// screen or dialog gets its driver here, or a state in the driver of the screen it opens from.

#include <vector>

#include "layoutcheck/ScreenCheck.h"

namespace game {

struct ScreenDriver {
    const char* name;
    void (*run)(ScreenCheck& check);
};

const std::vector<ScreenDriver>& ScreenDrivers();

}  // namespace game
