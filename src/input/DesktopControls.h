#pragma once
// Desktop keys for the play screen, routed through the same session-controller commands as the
// touch controls: arrows move (right 0, left 1, up 2, down 3), W/S roll (codes 0/1), D/A turn
// (codes 2/3), Q/E turn the camera left/right, Space drops. Held arrows repeat. On the
// touch-to-play screen Space starts play, like a tap.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class DesktopControls : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    engine::Ref<UIController> uiController;

    // Held-arrow repeat, real seconds.
    float repeatDelay = 0.28f;
    float repeatInterval = 0.09f;

  private:
    void HandleTouchToPlay();
    int heldArrow_ = -1;
    float heldFor_ = 0.0f;
    float sinceRepeat_ = 0.0f;
};

}  // namespace game
