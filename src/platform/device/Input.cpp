/*
 * Turns the raw events of a frame into the state the game polls until the next frame: touches,
 * down / held / up edges of keys and controller buttons, axes, wheel turns. BeginFrame drives it
 * in a fixed order: it drops the last frame's edges and ended fingers, applies the events in the
 * order they came, then rebuilds the touch list from the fingers. Controller events first change
 * the state of their own controller and reach the shared buttons only when no other controller
 * holds the same one. All state is static, so Reset has to clear what one run must not leave to
 * the next.
 */
#include "platform/device/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>

#include "platform/engine/Globals.h"

namespace engine {
namespace {

// A new run starts with no finger down and no key held; the screen size is the host's.
const GlobalState kInput(GlobalScope::Run, &Input::Reset);
const GlobalState kScreen(GlobalScope::Process, [] {
    Input::SetScreenSize(Input::kDefaultWidth, Input::kDefaultHeight);
    Input::SetSafeArea({});
});

// Infinity has to go as well as NaN: in safeArea it would give a scale of 0, and infinity times 0
// is NaN.
float Inset(float v) {
    return std::isfinite(v) ? std::max(0.0f, v) : 0.0f;
}

// In Key order; a name is a stored binding's value, never change one.
using KeyNames = std::array<const char*, static_cast<size_t>(Key::Count)>;
// clang-format off
constexpr KeyNames kKeyNames = {
    "Escape", "Home", "Menu", "F", "Left", "Right", "Up", "Down", "Space",
    "Q", "E", "W", "A", "S", "D", "F11",
    "B", "C", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "R", "T", "U", "V", "X", "Y", "Z",
    "Num0", "Num1", "Num2", "Num3", "Num4", "Num5", "Num6", "Num7", "Num8", "Num9",
    "Enter", "Tab", "Backspace", "Insert", "Delete", "End", "PageUp", "PageDown",
    "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Semicolon", "Apostrophe",
    "Comma", "Period", "Slash", "Backslash", "Grave",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
    "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
    "KeypadEnter", "KeypadPlus", "KeypadMinus", "KeypadMultiply", "KeypadDivide", "KeypadPeriod",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F12"};
// clang-format on

constexpr std::array<const char*, static_cast<size_t>(PadButton::Count)> kPadButtonNames = {
    "A",
    "B",
    "X",
    "Y",
    "Back",
    "Guide",
    "Start",
    "LeftStick",
    "RightStick",
    "LeftShoulder",
    "RightShoulder",
    "DPadUp",
    "DPadDown",
    "DPadLeft",
    "DPadRight",
    "LeftStickRight",
    "LeftStickLeft",
    "LeftStickUp",
    "LeftStickDown",
    "RightStickRight",
    "RightStickLeft",
    "RightStickUp",
    "RightStickDown",
    "LeftTrigger",
    "RightTrigger"};

// In PadAxis order. The size comes from PadAxis::Count, so an axis added without a name still
// compiles and leaves a null pointer that FromName would read as a string.
constexpr std::array<const char*, static_cast<size_t>(PadAxis::Count)> kPadAxisNames = {
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};

// The index of the matching name is the enum value: "LeftY" is found at 1, PadAxis::LeftY. The
// match is exact, case included, and `out` keeps its old value when nothing matches.
template <typename E, size_t N>
bool FromName(const std::array<const char*, N>& names, std::string_view name, E& out) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (name == names[i]) {
            out = static_cast<E>(i);
            return true;
        }
    }
    return false;
}

// A negative value turns into a huge size_t, so the one comparison catches both ends of the range.
// The "?" it then gives is no entry of the tables and does not read back through FromName.
template <typename E, size_t N>
const char* NameOf(const std::array<const char*, N>& names, E value) {
    auto i = static_cast<size_t>(value);
    return i < names.size() ? names[i] : "?";
}

constexpr int kButtonCount = static_cast<int>(PadButton::Count);
}  // namespace

bool KeyFromName(std::string_view name, Key& out) {
    return FromName(kKeyNames, name, out);
}
const char* KeyName(Key key) {
    return NameOf(kKeyNames, key);
}
bool PadButtonFromName(std::string_view name, PadButton& out) {
    return FromName(kPadButtonNames, name, out);
}
const char* PadButtonName(PadButton button) {
    return NameOf(kPadButtonNames, button);
}
bool PadAxisFromName(std::string_view name, PadAxis& out) {
    return FromName(kPadAxisNames, name, out);
}
const char* PadAxisName(PadAxis axis) {
    return NameOf(kPadAxisNames, axis);
}

StickReading::Direction StickReading::Read(Direction previous, glm::vec2 v) {
    const float length = glm::length(v);
    // A free stick has to reach kPress, an engaged one only to stay at kRelease: a length of 0.4
    // reads None from None but keeps an engaged stick going. NaN passes the first comparison as
    // false, hence the second test.
    if (length < (previous == None ? kPress : kRelease) || !std::isfinite(length))
        return None;
    // Along each direction: right, left, up, down.
    const float along[4] = {v.x, -v.x, v.y, -v.y};
    // Ties go to the earlier direction, as only a strictly larger value replaces it: (0.6, 0.6)
    // from None reads Right, not Up.
    int best = 0;
    for (int d = 1; d < 4; ++d)
        if (along[d] > along[best])
            best = d;
    // Held Right at (0.5, 0.6) stays Right, since 0.6 is below 0.5 * 1.5 = 0.75; at (0.4, 0.7) the
    // limit is 0.6 and the stick turns to Up.
    if (previous != None && best != previous && along[previous] > 0.0f &&
        along[best] < along[previous] * kSwitchRatio)
        return previous;
    return static_cast<Direction>(best);
}

// An index out of range gives a default Touch, which looks like finger 0 in phase Began: go by
// touchCount(), not by the result.
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        return {};
    return touches_[static_cast<size_t>(index)];
}

// The three key tests index their tables unchecked, so `key` must be a real key below Key::Count.
bool Input::GetKeyDown(Key key) {
    return down_[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return held_[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
    return up_[static_cast<int>(key)];
}

// Has to run before the frame's events: a release put off by a quick tap becomes the up edge here,
// one frame after the press was seen.
void Input::Edges::NewFrame() {
    down = up = false;
    if (upNext) {
        upNext = false;
        held = false;
        up = true;
    }
}

// A press of a button already held gives no second down edge.
void Input::Edges::Press() {
    if (!held)
        down = true;
    held = true;
    upNext = false;  // pressed again before the frame ends: still held
}

// Pressed and released in frame 5, a button is down and held in 5 and up in 6. Held since frame 4
// and released in 5, it is up in 5 at once. A release without a press is ignored.
void Input::Edges::Release() {
    if (!held)
        return;
    if (down) {
        upNext = true;  // pressed and released between two frames: held for this frame
    } else {
        up = true;
        held = false;
    }
}

Input::Edges Input::buttons_[static_cast<int>(PadButton::Count)];

bool Input::GetPadButtonDown(PadButton button) {
    const int b = static_cast<int>(button);
    return b >= 0 && b < kButtonCount && buttons_[b].down;
}
bool Input::GetPadButton(PadButton button) {
    const int b = static_cast<int>(button);
    return b >= 0 && b < kButtonCount && buttons_[b].held;
}
bool Input::GetPadButtonUp(PadButton button) {
    const int b = static_cast<int>(button);
    return b >= 0 && b < kButtonCount && buttons_[b].up;
}

// The strongest push wins with its sign kept: -0.8 on one controller and 0.5 on another give -0.8.
// Between equal pushes the controller added first wins.
float Input::GetPadAxis(PadAxis axis) {
    const int a = static_cast<int>(axis);
    float out = 0.0f;
    if (a < 0 || a >= static_cast<int>(PadAxis::Count))
        return out;
    for (const Pad& p : pads_)
        if (std::abs(p.axes[a]) > std::abs(out))
            out = p.axes[a];
    return out;
}

// An unknown id adds a controller, whichever event brought it. The reference points into pads_, so
// it must not be kept across a later call that may add one or across an erase.
Input::Pad& Input::PadFor(int id) {
    for (Pad& p : pads_)
        if (p.id == id)
            return p;
    pads_.emplace_back().id = id;
    return pads_.back();
}

// Only a change gets past the first test, so repeated events and repeated axis readings cause no
// new edges.
void Input::SetButton(Pad& pad, int button, bool held) {
    if (pad.held[button] == held)
        return;
    pad.held[button] = held;
    // With A held on controllers 1 and 2, letting go on 1 changes nothing for the game; letting go
    // on 2 then releases it.
    const bool others = std::any_of(pads_.begin(), pads_.end(),
                                    [&](const Pad& p) { return &p != &pad && p.held[button]; });
    if (!others)
        held ? buttons_[button].Press() : buttons_[button].Release();
}

// Any axis event reads both sticks and both triggers again; what did not change stops in
// SetButton.
void Input::ReadAxes(Pad& pad) {
    const auto axis = [&pad](PadAxis a) { return pad.axes[static_cast<int>(a)]; };
    const glm::vec2 sticks[2] = {{axis(PadAxis::LeftX), axis(PadAxis::LeftY)},
                                 {axis(PadAxis::RightX), axis(PadAxis::RightY)}};
    for (int s = 0; s < 2; ++s) {
        const StickReading::Direction now = StickReading::Read(pad.sticks[s], sticks[s]);
        pad.sticks[s] = now;
        // Relies on PadButton listing each stick's four buttons together in the order of
        // StickReading::Direction: right, left, up, down. None is -1 and matches no `d`, so it
        // releases all four.
        const int first = static_cast<int>(kFirstAxisButton) + 4 * s;
        for (int d = 0; d < 4; ++d)
            SetButton(pad, first + d, d == now);
    }
    const PadAxis triggers[2] = {PadAxis::LeftTrigger, PadAxis::RightTrigger};
    const PadButton pulled[2] = {PadButton::LeftTrigger, PadButton::RightTrigger};
    for (int t = 0; t < 2; ++t) {
        const int b = static_cast<int>(pulled[t]);
        const float v = axis(triggers[t]);
        // A trigger pulled to 0.5 is pressed, still held at 0.4 and let go at 0.3.
        SetButton(pad, b, v >= (pad.held[b] ? StickReading::kRelease : StickReading::kPress));
    }
}

// At least one pixel each way, which keeps divisions by the size defined.
void Input::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

// Stored uncut; safeArea fits them to the screen on each read, so a screen that shrinks and grows
// again gets its full insets back.
void Input::SetSafeArea(ScreenInsets insets) {
    insets_ = {Inset(insets.top), Inset(insets.bottom), Inset(insets.left), Inset(insets.right)};
}

ScreenInsets Input::safeArea() {
    // Insets larger than the screen (a smaller window than the one they were given for) are
    // cut in proportion, leaving a pixel.
    ScreenInsets s = insets_;
    // For a width of 101 with insets 150 and 50, the room is 100 and the scale 0.5: they become 75
    // and 25, leaving one pixel.
    const auto fit = [](float& a, float& b, float size) {
        const float room = std::max(0.0f, size - 1.0f);
        if (a + b > room && a + b > 0.0f) {
            const float k = room / (a + b);
            a *= k;
            b *= k;
        }
    };
    fit(s.left, s.right, static_cast<float>(width_));
    fit(s.top, s.bottom, static_cast<float>(height_));
    return s;
}

// What was held vanishes without an up edge or an Ended touch. A finger or key still physically
// down is unknown afterwards, so its later move or release is ignored. Screen size and insets
// stay.
void Input::Reset() {
    touches_.clear();
    fingers_.clear();
    std::memset(held_, 0, sizeof(held_));
    std::memset(down_, 0, sizeof(down_));
    std::memset(up_, 0, sizeof(up_));
    std::memset(upNext_, 0, sizeof(upNext_));
    pads_.clear();
    wheels_.clear();
    std::fill(std::begin(buttons_), std::end(buttons_), Edges{});
}

// Needed once every frame, even without events: edges, wheel turns and ended fingers are cleared
// only here and in Reset.
void Input::BeginFrame(const std::vector<InputEvent>& events) {
    wheels_.clear();
    std::memset(down_, 0, sizeof(down_));
    std::memset(up_, 0, sizeof(up_));
    // Keys released in the frame that read their press are let go now.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (upNext_[k]) {
            // This comes before the events, so a key tapped in the last frame and pressed again in
            // this one counts as a new press: up and down are both true.
            upNext_[k] = false;
            held_[k] = false;
            up_[k] = true;
        }
    for (Edges& e : buttons_)
        e.NewFrame();
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    // Must follow the erase above: a tapped finger gets its `ended` here and would otherwise be
    // removed before its end is reported.
    for (Finger& f : fingers_) {
        f.began = false;
        if (f.endNext) {
            f.ended = true;
            f.endNext = false;
        }
    }

    for (const InputEvent& e : events) {
        // Ended fingers are skipped, so an id used again in the same frame starts a new finger and
        // the touch list may hold that id twice, the ended one first.
        auto find = [&](int id) -> Finger* {
            for (Finger& f : fingers_)
                if (f.id == id && !f.ended)
                    return &f;
            return nullptr;
        };
        switch (e.type) {
            case InputEvent::Type::Down:
                // A second Down of a finger already held is ignored. Ended fingers do not count
                // towards the limit, so a new one can land in the frame another lifts.
                if (!find(e.finger) && std::count_if(fingers_.begin(), fingers_.end(),
                                                     [](const Finger& f) { return !f.ended; }) <
                                           static_cast<std::ptrdiff_t>(kMaxFingers))
                    fingers_.push_back({e.finger, e.position, e.position, true, false, false});
                break;
            case InputEvent::Type::Move:
                if (Finger* f = find(e.finger))
                    f->position = e.position;
                break;
            case InputEvent::Type::Up:
                if (Finger* f = find(e.finger)) {
                    f->position = e.position;
                    f->ended = true;
                }
                break;
            case InputEvent::Type::KeyDown: {
                // Events may come from a file (a script, a recording): a key beyond the table
                // is none.
                int k = static_cast<int>(e.key);
                if (k < 0 || k >= static_cast<int>(Key::Count))
                    break;
                // The repeats a keyboard sends while a key is held make no new down edge.
                if (!held_[k])
                    down_[k] = true;
                held_[k] = true;
                upNext_[k] = false;  // pressed again before the frame ends: still held
                break;
            }
            case InputEvent::Type::KeyUp: {
                int k = static_cast<int>(e.key);
                if (k < 0 || k >= static_cast<int>(Key::Count) || !held_[k])
                    break;
                if (down_[k]) {
                    // Pressed and released between two frames: held for this frame, so a test
                    // of the held key sees the tap too, and released in the next.
                    upNext_[k] = true;
                } else {
                    up_[k] = true;
                    held_[k] = false;
                }
                break;
            }
            case InputEvent::Type::Resize:
                SetScreenSize(e.width, e.height);
                break;
            case InputEvent::Type::PadDown:
            case InputEvent::Type::PadUp: {
                // The axis buttons come from the axes alone.
                const int b = static_cast<int>(e.button);
                if (b < 0 || b >= static_cast<int>(kFirstAxisButton))
                    break;
                SetButton(PadFor(e.pad), b, e.type == InputEvent::Type::PadDown);
                break;
            }
            case InputEvent::Type::PadAxis: {
                const int a = static_cast<int>(e.axis);
                if (a < 0 || a >= static_cast<int>(PadAxis::Count))
                    break;
                Pad& pad = PadFor(e.pad);
                // Triggers have no negative half. A non-finite value counts as 0, which reads as
                // released.
                const float lo = (e.axis == PadAxis::LeftTrigger || e.axis == PadAxis::RightTrigger)
                                     ? 0.0f
                                     : -1.0f;
                pad.axes[a] = std::isfinite(e.value) ? std::clamp(e.value, lo, 1.0f) : 0.0f;
                ReadAxes(pad);
                break;
            }
            case InputEvent::Type::PadConnected:
                PadFor(e.pad);
                break;
            case InputEvent::Type::Wheel:
                if (std::isfinite(e.value) && e.value != 0.0f)
                    wheels_.push_back({e.position, std::clamp(e.value, -100.0f, 100.0f)});
                break;
            case InputEvent::Type::PadDisconnected: {
                // Everything it held is let go in this frame.
                auto it = std::find_if(pads_.begin(), pads_.end(),
                                       [&](const Pad& p) { return p.id == e.pad; });
                if (it == pads_.end())
                    break;
                // Must come before the erase: buttons_ would otherwise stay held with no
                // controller left to release them. Buttons another controller holds stay held.
                for (int b = 0; b < kButtonCount; ++b)
                    SetButton(*it, b, false);
                pads_.erase(it);
                break;
            }
            // Pause, Resume and Quit change nothing in this state.
            default:
                break;
        }
    }

    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        // Only the last position of a frame counts: from (100, 100) through several moves to (110,
        // 100) the delta is (10, 0). A finger that moves in its first frame reports 0 and its
        // newest position.
        t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.lastReported;
        if (f.began && f.ended) {
            // Down and up within one frame: report the touch now and its end next frame.
            t.phase = TouchPhase::Began;
            // Clearing `ended` keeps the finger through the erase at the start of the next frame,
            // where `endNext` sets it again.
            f.ended = false;
            f.endNext = true;
        } else if (f.began) {
            t.phase = TouchPhase::Began;
        } else if (f.ended) {
            t.phase = TouchPhase::Ended;
        } else {
            t.phase =
                (t.deltaPosition == glm::vec2(0.0f)) ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        f.lastReported = f.position;
        touches_.push_back(t);
    }
}

}  // namespace engine
