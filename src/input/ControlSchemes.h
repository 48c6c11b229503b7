#pragma once
// The touch controls of the play screen: one node per control scheme, each carrying its scheme

#include "platform/engine/EngineFwd.h"
// component and its own on-screen controls, and the GameControllers that shows the node of the
// chosen scheme while play runs.
//   Simple:   eight-way drag steps; a row of rotation buttons (roll up, roll down, turn left,
//             turn right) and the quick drop.
//   Advanced: one four-way move or rotation per swipe; the quick drop; the bottom quarter, where
//             swipes rotate, is marked with a faint band and a hint.
//   Drag:     eight-way drag steps above the band, one rotation per swipe in it; the quick drop.
// The quick drop and the row of rotation buttons sit under the right thumb and follow the hand
// chosen in the settings (HandedLayout). Sizes are canvas units of the 1080 x 1920 portrait
// reference screen.

namespace game {

class GameControllers;
class UIController;

// Builds the scheme nodes (all hidden) and the GameControllers under `root` (the play screen's
// canvas) and binds them to the controller; the settings panel supplies the current mode.
GameControllers* BuildControlSchemes(engine::Node* root, UIController* ui);

}  // namespace game
