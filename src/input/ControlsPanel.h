#pragma once
// The key list page of the settings panel (ControlsMenu): a row per action with its key button
// and its controller button, the fixed back key, a note on the controller, a message line, and
// "reset to defaults" and back. Sizes are canvas units of the 1080 x 1920 portrait reference
// screen.

namespace engine {
class Node;
}

namespace game {

class ControlsMenu;

// Builds the page, closed, over the whole of `settingsPanel`; while open it stands in for
// `rows`, the panel's own content.
ControlsMenu* BuildControlsPanel(engine::Node* settingsPanel, engine::Node* rows);

}  // namespace game
