#pragma once
// The keyboard and game controller on the canvases' widgets: a focus that moves between the
// selectables a touch could press now, shown by a ring, and pressed by a confirm key.
//
// - Reach: a selectable is in reach when it is shown and interactable and nothing covers its
//   centre (a dialog's backdrop, a page over the screen), so the focus never leaves an open
//   dialog. One inside a scroll view is in reach while the view itself is uncovered, and is
//   scrolled into view when the focus comes to it.
// - Keys: the arrows, a controller's d-pad and left stick move the focus to the nearest widget
//   that way (the focused widget may take a direction itself, as a carousel's button does);
//   Enter, Space and a controller's A press the focused widget. With nothing focused, a
//   direction or a confirm first focuses the default: the widget in reach of the highest
//   `focusPriority`. A confirm presses a widget only once it has been shown for its
//   `confirmDelay`, so a key pressed as a screen appears does not press what came up under it;
//   a confirm refused so starts the wait again, so a key hammered on through that moment
//   (the drop key as the game ends) never presses it.
// - What is in reach is worked out on the frames that have a key or a button for the focus,
//   and for the focused widget alone while its ring shows: a menu that waits costs little.
// - While a dropdown's list is open, up and down pick a row, a confirm selects it and the back
//   key (Escape, a controller's Start or B) closes the list.
// - The ring shows from the first key or button until the next touch.
// - Owners that need the same keys for something else (play, where the arrows move the piece; a
//   key being rebound) hold the focus: while any live owner holds it, it reads nothing.
//
// The canvas runs it every frame after the touches and draws the ring over its widgets.

#include <glm/vec4.hpp>
#include <vector>

#include "platform/device/Input.h"
#include "platform/ui/UiTypes.h"

namespace engine {

class Object;
class Selectable;

class UiFocus {
  public:
    enum class Direction { Right = 0, Left = 1, Up = 2, Down = 3 };

    // `owner` takes (or gives back) the keys; a destroyed owner gives them back.
    static void SetHeld(const Object* owner, bool held);
    static bool held();

    // The focused widget, while it is in reach; nullptr otherwise.
    static Selectable* focused();
    // Focuses `s` (nullptr clears the focus); the ring shows when `showRing`.
    static void Focus(Selectable* s, bool showRing = false);
    static bool ringShown() { return ringShown_; }

    // The selectables in reach now, in hierarchy order of the canvases in drawing order.
    static std::vector<Selectable*> Reachable();
    static bool IsReachable(const Selectable* s);
    // The widget a confirm would press now with nothing focused: the default in reach.
    static Selectable* DefaultInReach();
    // Enter, the keypad's Enter and Space press the focused widget.
    static bool IsConfirmKey(Key key);
    // Whether the back key of this frame closed a dropdown's list (the screen's own back
    // action must not run as well).
    static bool tookBackThisFrame();

    // One frame of keys and buttons (called by the canvas after the touches).
    static void ProcessInput();
    // The ring around the focused widget (called by the canvas after its widgets).
    static void Draw();
    // No focus, no holders (a new run, tests).
    static void Reset();

    // Where a focus ring is drawn for `rect` (pixels, y up): a few pixels outside it, and its
    // colour now (it pulses gently).
    static UiRect RingRect(const UiRect& rect);
    static glm::vec4 RingColor();

  private:
    static void Move(Direction d);
    static void Confirm();
    static bool PopupInput();
    static void BringIntoView(Selectable* s);

    static inline bool ringShown_ = false;
};

}  // namespace engine
