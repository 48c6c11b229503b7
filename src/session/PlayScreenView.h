#pragma once
// Draws the play screen around the session controller's texts and routes taps on it: the
// top bar (money, clock), the next-piece frame, the camera-turn buttons, the rotation and
// quick-drop buttons, the touch-to-play screen, the bottom menu bar with its shop sub-menu,
// the restart button and the game-over panel. Sizes are for a 1080 x 1920 portrait reference
// screen; on a landscape window the portrait column is centred.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
}

namespace game {

class UIController;

class PlayScreenView : public engine::Component {
  public:
    struct Button {
        engine::GuiRect rect;  // screen pixels, origin top left
        std::string label;
        std::function<void()> action;
        enum class Look { Round, Wide, Bar } look = Look::Round;
        int icon = 0;  // Round buttons: 1 turn left, 2 turn right, 3 drop, 4..7 rotations
    };

    void Load() override;
    void Update() override;
    void OnGui() override;

    // The buttons on screen now, in hit-test order (first wins).
    std::vector<Button> Buttons();
    // The next-piece frame in screen pixels (origin top left).
    engine::GuiRect PreviewRect() const;

    engine::Ref<UIController> ui;
    engine::Ref<engine::Camera> previewCamera;
    bool shopMenuOpen = false;

  private:
    void DrawButton(const Button& b) const;
    float pulse_ = 0.0f;
};

}  // namespace game
