#pragma once
// The settings panel of a level, over the play screen: the control scheme, graphics quality
// and hand dropdowns, the camera-shake switch, the sound and music buttons, the page of keys
// and gamepad (ControlsPanel), and the way back to the main menu. It starts closed and fully
// transparent. Sizes are canvas units of the reference screen.

#include <glm/vec2.hpp>

#include "platform/engine/EngineFwd.h"

namespace game {

// The settings' plate, which the page of keys shares: its size in each arrangement, the inset
// of its rows from its sides, the width of a column of rows (a label and its control) and the
// gap between the two columns of the landscape plate.
struct SettingsPlate {
    static constexpr glm::vec2 kPortrait{920.0f, 1580.0f};
    static constexpr glm::vec2 kLandscape{1820.0f, 1000.0f};
    static constexpr float kInset = 50.0f;
    static constexpr float kColumn = 820.0f;
    static constexpr float kColumnGap = 80.0f;
    // The left edge of column `c` (0 or 1).
    static constexpr float ColumnX(int c) {
        return kInset + (kColumn + kColumnGap) * static_cast<float>(c);
    }
};

class SettingsMenu;
class UIController;

// Builds the menu and its panel under `root` (the play screen's canvas; build it after the
// widgets it covers), binds it to the controller and hands it the scheme nodes' GameControllers
// and every thumb control (HandedLayout) already under `root`.
SettingsMenu* BuildSettingsPanel(engine::Node* root, UIController* ui);

}  // namespace game
