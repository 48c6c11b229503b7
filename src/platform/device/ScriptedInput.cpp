/*
 * Plays input events from a schedule that is filled from a text script or by calls such as Tap and
 * Drag. From next_ on, events_ is ordered by frame; what lies before next_ has been handed out and
 * stays where it is. Parse appends a whole script and sorts once, Add inserts one event at its
 * place, and Poll hands out all that is due and moves next_ past it. Script positions are
 * fractions of the screen and become pixels only when polled, while Tap and Drag take pixels from
 * the start.
 */
#include "platform/device/ScriptedInput.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "platform/storage/ReadableFile.h"

namespace engine {
namespace {
// The optional controller number at the end of a pad line: absent reads as 0; anything but a
// number from 0 is refused.
bool ReadPadNumber(std::istringstream& in, int& pad) {
    std::string word;
    if (!(in >> word)) {
        pad = 0;
        return true;
    }
    // The whole word has to be used up: "1x" reads as 1 but stops before the x and is refused.
    // "-1" is a number to from_chars, so the sign needs its own test.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), pad);
    return ec == std::errc() && end == word.data() + word.size() && pad >= 0;
}
}  // namespace

// Each line is a frame number, an event word and its fields, such as "30 tap 0.5 0.5". The first
// bad line ends the reading, and the schedule stays as it was before the call.
bool ScriptedInput::Parse(const std::string& text, std::string* error) {
    // Events are gathered first and sorted once: a script of many thousand lines loads in one
    // pass, and a script with a bad line adds nothing.
    std::vector<Scheduled> parsed;
    std::istringstream lines(text);
    std::string line;
    long lineNo = 0;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = fmt::format("line {}: {} (\"{}\")", lineNo, why, line);
        return false;
    };
    while (std::getline(lines, line)) {
        // Blank lines and comments count too, so the number matches what an editor shows.
        ++lineNo;
        // Lines are split at the line feed alone, so a file with Windows line ends leaves a
        // carriage return here, which would otherwise show up in messages.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream in(line);
        long frame = -1;
        std::string verb;
        if (!(in >> frame) || frame < 0)
            return fail("expected a frame number >= 0");
        if (!(in >> verb))
            return fail("expected an event");
        InputEvent e;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            float x = 0, y = 0;
            if (!(in >> x >> y))
                return fail("expected X Y as fractions of the screen");
            if (x < 0 || x > 1 || y < 0 || y > 1)
                return fail("X and Y must be within 0..1");
            e.position = {x, y};
            if (verb == "tap") {
                // The lift goes to frame + 1, which would overflow for the largest frame number.
                if (frame == std::numeric_limits<long>::max())
                    return fail(
                        "a tap lifts its finger on the next frame, and there is none "
                        "after this one");
                // A tap leaves the loop body early and never reaches the check for extra text
                // below, so it makes its own.
                if (std::string extra; in >> extra)
                    return fail("unexpected text after the event");
                e.type = InputEvent::Type::Down;
                // One line becomes two events: a tap at frame 30 presses at 30 and lifts at 31, at
                // the same position.
                parsed.push_back({frame, e, true});
                e.type = InputEvent::Type::Up;
                parsed.push_back({frame + 1, e, true});
                continue;
            }
            e.type = verb == "down"   ? InputEvent::Type::Down
                     : verb == "move" ? InputEvent::Type::Move
                                      : InputEvent::Type::Up;
        } else if (verb == "key") {
            std::string name, state;
            if (!(in >> name >> state))
                return fail("expected key NAME down|up");
            if (!KeyFromName(name, e.key))
                return fail("unknown key name " + name);
            if (state == "down") {
                e.type = InputEvent::Type::KeyDown;
            } else if (state == "up") {
                e.type = InputEvent::Type::KeyUp;
            } else {
                return fail("key state must be down or up");
            }
        } else if (verb == "pad") {
            std::string name;
            if (!(in >> name))
                return fail("expected pad BUTTON down|up, or pad connect|disconnect");
            if (name == "connect" || name == "disconnect") {
                e.type = name == "connect" ? InputEvent::Type::PadConnected
                                           : InputEvent::Type::PadDisconnected;
            } else {
                if (!PadButtonFromName(name, e.button))
                    return fail("unknown controller button " + name);
                // Buttons from kFirstAxisButton on cannot be scripted as presses; the axis line is
                // the way to move them.
                if (e.button >= kFirstAxisButton)
                    return fail(name + " is read off the axes: script the axis instead");
                std::string state;
                if (!(in >> state) || (state != "down" && state != "up"))
                    return fail("controller button state must be down or up");
                e.type = state == "down" ? InputEvent::Type::PadDown : InputEvent::Type::PadUp;
            }
            if (!ReadPadNumber(in, e.pad))
                return fail("the controller number must be a whole number from 0");
        } else if (verb == "axis") {
            std::string name;
            if (!(in >> name))
                return fail("expected axis AXIS VALUE");
            if (!PadAxisFromName(name, e.axis))
                return fail("unknown controller axis " + name);
            // Triggers run from 0 to 1 and the other axes from -1 to 1, so -0.5 is accepted for a
            // stick and refused for a trigger.
            const bool trigger = e.axis == PadAxis::LeftTrigger || e.axis == PadAxis::RightTrigger;
            if (!(in >> e.value) || !std::isfinite(e.value))
                return fail("expected the axis value");
            if (e.value > 1.0f || e.value < (trigger ? 0.0f : -1.0f))
                return fail(trigger ? "a trigger's value must be within 0..1"
                                    : "a stick's value must be within -1..1");
            e.type = InputEvent::Type::PadAxis;
            if (!ReadPadNumber(in, e.pad))
                return fail("the controller number must be a whole number from 0");
        } else if (verb == "wheel") {
            float x = 0, y = 0;
            if (!(in >> x >> y))
                return fail("expected wheel X Y NOTCHES");
            if (x < 0 || x > 1 || y < 0 || y > 1)
                return fail("X and Y must be within 0..1");
            e.position = {x, y};
            if (!(in >> e.value) || !std::isfinite(e.value) || e.value == 0.0f ||
                std::fabs(e.value) > 100.0f)
                return fail("the wheel's notches must be a number from -100 to 100, not 0");
            e.type = InputEvent::Type::Wheel;
        } else if (verb == "pause") {
            e.type = InputEvent::Type::Pause;
        } else if (verb == "resume") {
            e.type = InputEvent::Type::Resume;
        } else if (verb == "quit") {
            e.type = InputEvent::Type::Quit;
        } else {
            return fail("unknown event " + verb);
        }
        // Whatever the event has not used up makes the line bad, so a surplus or misplaced field
        // is reported instead of ignored.
        std::string extra;
        if (in >> extra)
            return fail("unexpected text after the event");
        parsed.push_back({frame, e, true});
    }
    // The new events go behind those already waiting, and the sort is stable: within one frame the
    // earlier schedule comes first, then the script in its own order.
    events_.insert(events_.end(), parsed.begin(), parsed.end());
    Sort();
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = fmt::format("cannot read input file {}: {}", path, why);
        return false;
    };
    // A folder opens like a file but reads as nothing; it must not pass as an empty script.
    std::string text, why;
    if (!ReadableFile::ReadAll(path, FileKind::InputScript, text, &why))
        return fail(why);
    // Parse names only the line, so its message is collected here and given the path in front.
    std::string inner;
    if (!Parse(text, &inner)) {
        if (error)
            *error = fmt::format("{}: {}", path, inner);
        return false;
    }
    return true;
}

// Needs the waiting part in frame order, which Sort and Add itself maintain. With 5, 5 and 8
// waiting, a new event for frame 5 lands just before the 8. One for a frame already past goes
// ahead of later ones and leaves with the next Poll.
void ScriptedInput::Add(long frame, InputEvent event, bool fractional) {
    // After every event already due at that frame, so events of one frame keep their order.
    auto at = std::upper_bound(events_.begin() + static_cast<long>(next_), events_.end(), frame,
                               [](long f, const Scheduled& e) { return f < e.frame; });
    events_.insert(at, {frame, event, fractional});
}

void ScriptedInput::Tap(long frame, glm::vec2 pixels, int finger) {
    Add(frame, {InputEvent::Type::Down, finger, pixels}, false);
    Add(frame + 1, {InputEvent::Type::Up, finger, pixels}, false);
}

// A drag from frame 10 over 4 frames by 100 pixels presses at 10, moves at 11 to 14 to offsets 25,
// 50, 75 and 100, and lifts at 15.
void ScriptedInput::Drag(long frame, glm::vec2 from, glm::vec2 delta, int frames, int finger) {
    // At least one move is made, which also keeps the division below from dividing by zero.
    frames = std::max(1, frames);
    Add(frame, {InputEvent::Type::Down, finger, from}, false);
    for (int i = 1; i <= frames; ++i) {
        // Each position is worked out from the start and not from the previous one, so rounding
        // does not add up and the last move ends at the full delta.
        const glm::vec2 at = from + delta * (static_cast<float>(i) / static_cast<float>(frames));
        Add(frame + i, {InputEvent::Type::Move, finger, at}, false);
    }
    Add(frame + frames + 1, {InputEvent::Type::Up, finger, from + delta}, false);
}

// With held at 0 both events fall in the same frame, and the press still comes first because Add
// places equal frames in call order.
void ScriptedInput::Press(long frame, Key key, long held) {
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = key;
    Add(frame, e, false);
    e.type = InputEvent::Type::KeyUp;
    Add(frame + held, e, false);
}

// The controller number is left at the default of InputEvent.
void ScriptedInput::Press(long frame, PadButton button, long held) {
    InputEvent e;
    e.type = InputEvent::Type::PadDown;
    e.button = button;
    Add(frame, e, false);
    e.type = InputEvent::Type::PadUp;
    Add(frame + held, e, false);
}

// Only the waiting part is sorted; moving events that were handed out would make next_ point at
// the wrong place.
void ScriptedInput::Sort() {
    std::stable_sort(events_.begin() + static_cast<long>(next_), events_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.frame < b.frame; });
}

void ScriptedInput::Poll(long frame, std::vector<InputEvent>& out) {
    // Takes earlier frames as well as this one, so events are late but not lost when frames were
    // not polled: with events at 3 and 4, a first Poll for 5 gives both, in that order.
    while (next_ < events_.size() && events_[next_].frame <= frame) {
        InputEvent e = events_[next_].event;
        // The screen size is read now and not when the script was loaded, so a fraction follows a
        // resize: 0.5 on a screen 540 wide gives 270. The change is made to a copy, and the
        // schedule keeps the fraction.
        if (events_[next_].fractional)
            e.position = {e.position.x * static_cast<float>(Input::screenWidth()),
                          e.position.y * static_cast<float>(Input::screenHeight())};
        out.push_back(e);
        ++next_;
    }
}

}  // namespace engine
