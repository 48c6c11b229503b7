#pragma once
// Keys and game controllers for the play screen, routed through the same session-controller
// commands as the touch controls. The keys are the player's bindings (KeyBindings; by default
// arrows move, W/S/D/A roll, Q/E turn the camera, Space drops). A controller's d-pad and left
// stick move, Y/A/B/X roll up/down/right/left (each face button the way it sits) as flicks of the
// right stick do, the shoulder buttons turn the camera, either trigger drops. Start is the back
// key (BackKey).
//
// On the touch-to-play screen the drop key or the controller's A starts play, like a tap; Start
// pressed there resumes as well, when it is let go (it is the back key: held in play it pauses,
// so the press that paused must not resume). On the game-over screen A plays again once the
// panel has been up long enough that a roll pressed as the game ended does not restart it.
//
// A held move (arrow, d-pad or stick) moves again after `repeat.delay` and then every
// `repeat.interval` seconds of real time, at a steady rate whatever the frame rate (at most one
// repeat per frame, so a stalled frame does not fire a burst). Of several held moves the one
// pressed last repeats; releasing it hands the repeat back to the one still held.

#include <vector>

#include "input/KeyBindings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class CommandRelay;
class UIController;

class DesktopControls : public engine::Component {
  public:
    // Which held move repeats, and when.
    class ArrowRepeat {
      public:
        // Real seconds from a press to the first repeat, and between repeats.
        float delay = 0.28f;
        float interval = 0.09f;

        // One frame: which moves (by move code) went down in it and which are held, and the
        // frame's real time. Returns the code that moves again in this frame, or -1.
        int Frame(const bool (&pressed)[4], const bool (&held)[4], float dt);
        void Clear() { held_.clear(); }

      private:
        // Held moves, the one pressed last at the back.
        std::vector<int> held_;
        // Real seconds until the next repeat of the last held move.
        float untilRepeat_ = 0.0f;
    };

    // Real seconds the game-over panel is up before A plays again.
    static constexpr float kPlayAgainDelay = 1.5f;

    // Reads the stored key bindings.
    void Load() override;
    void Start() override;
    void Update() override;

    engine::Ref<UIController> uiController;
    ArrowRepeat repeat;
    // The keys in use; the settings' key list sets them as the player changes them.
    KeyBindings keys = KeyBindings::Defaults();

  private:
    // The action pressed in this frame, by its key or a controller button; held likewise.
    bool Pressed(ControlAction action) const;
    bool Held(ControlAction action) const;
    void HandleWaiting(UIController& ui);
    void HandleMoves(CommandRelay& commands);

    // The session was paused in the previous frame: a Start pressed in this one was pressed
    // while waiting, not in play.
    bool pausedBefore_ = true;
    bool resumeOnStartUp_ = false;
    float gameOverFor_ = 0.0f;
    bool playAgainSent_ = false;
};

}  // namespace game
