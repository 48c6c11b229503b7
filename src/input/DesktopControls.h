#pragma once
// Keys and game controllers for the play screen, routed through the same session-controller
// commands as the touch controls. The keys are the player's bindings (KeyBindings; by default
// arrows move, W/S/D/A roll, Q/E turn the camera, Space drops). A controller's d-pad and left
// stick move, Y/A/B/X roll up/down/right/left (each face button the way it sits) as flicks of the
// right stick do, the shoulder buttons turn the camera, either trigger drops. Start is the back
// key (BackKey).
//
// While the game is paused the menus' widgets take the keys and buttons through their focus
// (UiFocus): A, Enter or Space on the touch-to-play screen starts play, as on the game-over
// screen they play again. A drop key of the player's own (not one of those) starts play as
// well; Start pressed there resumes too, when it is let go (it is the back key: held in play it
// pauses, so the press that paused must not resume). The frame that starts play belongs to the
// menu: its presses do not also move the piece.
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

    // Reads the stored key bindings.
    void Load() override;
    void Start() override;
    void Update() override;

    engine::Ref<UIController> uiController;
    ArrowRepeat repeat;
    // The keys in use; the settings' key list sets them as the player changes them.
    KeyBindings keys = KeyBindings::Defaults();
    // What was wrong with the stored keys when they were read, until the player sets keys again.
    KeyBindings::StoredProblems storedProblems;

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
};

}  // namespace game
