#pragma once
// Input events read from a script: one event per line, "FRAME EVENT ARGS":
//   down X Y | move X Y | up X Y | tap X Y | key NAME down|up | pause | resume | quit
//   pad BUTTON down|up [PAD] | axis AXIS VALUE [PAD] | pad connect|disconnect [PAD]
//   wheel X Y NOTCHES (the mouse wheel turned over X, Y; positive away from the player)
// X and Y are fractions of the screen, origin at the bottom left. `tap` is a down followed by an
// up in the next frame. Key names are those of engine::KeyName ("Escape", "Left", "Q", "Num1",
// ...). A game controller's BUTTON is one it has (A, B, X, Y, Back, Guide, Start, LeftStick,
// RightStick, LeftShoulder, RightShoulder, DPadUp, DPadDown, DPadLeft, DPadRight); the stick
// directions and the triggers are read off the axes: AXIS is LeftX, LeftY, RightX or RightY with
// a VALUE from -1 to 1 (y up), or LeftTrigger or RightTrigger from 0 to 1. PAD numbers the
// controller, 0 when left out; a controller needs no `connect` before its first event.
// Blank lines and lines starting with '#' are ignored. An event whose frame has already passed
// fires in the next polled frame.

#include <string>
#include <vector>

#include "platform/device/Input.h"

namespace engine {

class ScriptedInput : public InputSource {
  public:
    struct Scheduled {
        long frame;
        InputEvent event;
        bool fractional;  // position is a fraction of the screen, resolved when it fires
    };

    // Parses script text and schedules its events. On a bad line (an unknown event, a value
    // out of range, text after the event, a tap on the largest frame, which has no next frame
    // for its up) returns false, schedules nothing and sets `error` ("line 3: ...").
    bool Parse(const std::string& text, std::string* error);
    // The same for a file; a path that is missing, unreadable or a folder is an error naming it.
    bool LoadFile(const std::string& path, std::string* error);

    // Adds one event for a frame (positions in fractions of the screen).
    void Add(long frame, InputEvent event, bool fractional = true);
    // A finger down at `frame` and up in the next, at a point in pixels (origin bottom left).
    void Tap(long frame, glm::vec2 pixels, int finger = 0);
    // A finger down at `from` (pixels), moved by `delta` over `frames` frames, then lifted.
    void Drag(long frame, glm::vec2 from, glm::vec2 delta, int frames, int finger = 0);
    // A key down at `frame` and up `held` frames later (the next by default).
    void Press(long frame, Key key, long held = 1);
    // A controller button down at `frame` and up `held` frames later (the next by default).
    void Press(long frame, PadButton button, long held = 1);

    void Poll(long frame, std::vector<InputEvent>& out) override;
    bool finished() const { return next_ >= events_.size(); }

  private:
    void Sort();
    std::vector<Scheduled> events_;
    size_t next_ = 0;
};

}  // namespace engine
