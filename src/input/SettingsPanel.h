#pragma once
// The settings panel of a level, over the play screen: the control scheme, graphics quality
// and hand dropdowns, the camera-shake switch, the sound and music buttons, the page of keys
// and gamepad (ControlsPanel), and the way back to the main menu. It starts closed and fully
// transparent. Sizes are canvas units of the 1080 x 1920 portrait reference screen.

namespace engine {
class Node;
}

namespace game {

class SettingsMenu;
class UIController;

// Builds the menu and its panel under `root` (the play screen's canvas; build it after the
// widgets it covers), binds it to the controller and hands it the scheme nodes' GameControllers
// and every thumb control (HandedLayout) already under `root`.
SettingsMenu* BuildSettingsPanel(engine::Node* root, UIController* ui);

}  // namespace game
