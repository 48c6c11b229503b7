#pragma once
// The key list page of the settings panel (ControlsMenu): the actions in groups (move, roll,

#include "platform/engine/EngineFwd.h"
// camera, drop and the fixed back key), each with its controller buttons and a key plate per
// action, a message line, a note on the controller, and "reset to defaults" and back. Sizes are
// canvas units of the 1080 x 1920 portrait reference screen.

namespace game {

class ControlsMenu;

// Builds the page, closed, over the whole of `settingsPanel`; while open it stands in for
// `rows`, the panel's own content.
ControlsMenu* BuildControlsPanel(engine::Node* settingsPanel, engine::Node* rows);

}  // namespace game
