#pragma once
// The play screen of a level: a canvas on the session controller's node with the top bar
// (money, clock), the score, the next-piece frame, the camera-turn buttons, the rotation and
// quick-drop buttons, the dimmer, the full-screen touch-to-play button, the game-over panel, the
// bottom menu bar with its shop sub-menu, the restart button and the rating prompt. Sizes are for
// the 1080 x 1920 portrait reference screen.

namespace engine {
class Camera;
class Node;
}  // namespace engine

namespace game {

class UIController;

// Builds the widgets under `root` (the controller's node, which gets the canvas) and binds them
// to the controller's fields and buttons. `previewCamera` draws the next piece into its frame.
void BuildPlayScreen(engine::Node* root, UIController* ui, engine::Camera* previewCamera);

}  // namespace game
