#pragma once
// Desktop keys for the play screen, routed through the same session-controller commands as the
// touch controls: arrows move (right 0, left 1, up 2, down 3), W/S roll (codes 0/1), D/A turn
// (codes 2/3), Q/E turn the camera left/right, Space drops. On the touch-to-play screen Space
// starts play, like a tap.
//
// A held arrow moves again after `repeat.delay` and then every `repeat.interval` seconds of real
// time, at a steady rate whatever the frame rate (at most one repeat per frame, so a stalled
// frame does not fire a burst). Of several held arrows the one pressed last repeats; releasing
// it hands the repeat back to the one still held.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class UIController;

class DesktopControls : public engine::Component {
  public:
    // Which held arrow repeats, and when.
    class ArrowRepeat {
      public:
        // Real seconds from a press to the first repeat, and between repeats.
        float delay = 0.28f;
        float interval = 0.09f;

        // One frame: which arrows (by move code) went down in it and which are held, and the
        // frame's real time. Returns the code that moves again in this frame, or -1.
        int Frame(const bool (&pressed)[4], const bool (&held)[4], float dt);
        void Clear() { held_.clear(); }

      private:
        // Held arrows, the one pressed last at the back.
        std::vector<int> held_;
        // Real seconds until the next repeat of the last held arrow.
        float untilRepeat_ = 0.0f;
    };

    void Start() override;
    void Update() override;

    engine::Ref<UIController> uiController;
    ArrowRepeat repeat;

  private:
    void HandleTouchToPlay();
    void HandleArrows(UIController& ui);
};

}  // namespace game
