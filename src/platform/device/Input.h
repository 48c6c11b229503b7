#pragma once
// Touches, keys, game controllers and the screen size as the game reads them each frame. The
// mouse is one finger. Positions are in pixels with the origin at the bottom left of the screen.

#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
};

enum class Key {
    Escape,
    Home,
    Menu,
    F,
    Left,
    Right,
    Up,
    Down,
    Space,
    Q,
    E,
    W,
    A,
    S,
    D,
    F11,
    // Every further key a player may bind to an action. Stored bindings and input scripts name
    // keys, and recordings may keep their numbers: new keys go at the end, before Count.
    B,
    C,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    R,
    T,
    U,
    V,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Enter,
    Tab,
    Backspace,
    Insert,
    Delete,
    End,
    PageUp,
    PageDown,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Minus,
    Equals,
    LeftBracket,
    RightBracket,
    Semicolon,
    Apostrophe,
    Comma,
    Period,
    Slash,
    Backslash,
    Grave,
    Keypad0,
    Keypad1,
    Keypad2,
    Keypad3,
    Keypad4,
    Keypad5,
    Keypad6,
    Keypad7,
    Keypad8,
    Keypad9,
    KeypadEnter,
    KeypadPlus,
    KeypadMinus,
    KeypadMultiply,
    KeypadDivide,
    KeypadPeriod,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F12,
    Count
};

// Key name as used by input scripts and stored bindings ("Escape", "Left", "Q", "Num1", ...);
// false when unknown.
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key key);

// The buttons of a game controller, in the common layout: A bottom, B right, X left, Y top of
// the four face buttons; Back and Start either side of Guide.
//
// After the buttons a controller has come buttons the engine reads off its axes: the four
// directions of each stick and the two triggers pulled. They have down / held / up like the
// others but never arrive as events.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    // Read off the axes.
    LeftStickRight,
    LeftStickLeft,
    LeftStickUp,
    LeftStickDown,
    RightStickRight,
    RightStickLeft,
    RightStickUp,
    RightStickDown,
    LeftTrigger,
    RightTrigger,
    Count
};
// The first button read off the axes.
inline constexpr PadButton kFirstAxisButton = PadButton::LeftStickRight;

// Stick axes run from -1 to 1 with y up (pushed away from the player is positive); the triggers
// from 0 (released) to 1.
enum class PadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

bool PadButtonFromName(std::string_view name, PadButton& out);
const char* PadButtonName(PadButton button);
bool PadAxisFromName(std::string_view name, PadAxis& out);
const char* PadAxisName(PadAxis axis);

// How a stick becomes four buttons: one direction at a time, so a thumb that rests a little off
// an axis does not move a piece sideways as well. The stick engages past `kPress` of its travel
// and lets go below `kRelease` (the gap keeps a stick resting near the edge of the dead zone
// from chattering); while engaged it holds its direction until the stick points more than
// `kSwitchRatio` times as far along another one, so a thumb on the diagonal does not flip
// between two directions. A trigger is pulled past `kPress` and let go below `kRelease` too.
struct StickReading {
    static constexpr float kPress = 0.5f;
    static constexpr float kRelease = 0.35f;
    static constexpr float kSwitchRatio = 1.5f;
    enum Direction { None = -1, Right = 0, Left = 1, Up = 2, Down = 3 };
    // The direction of a stick at `v` (x right, y up) that was reading `previous`.
    static Direction Read(Direction previous, glm::vec2 v);
};

// One raw event from a device or a script.
struct InputEvent {
    // New types go at the end: recordings may keep their numbers.
    enum class Type {
        Down,
        Move,
        Up,
        KeyDown,
        KeyUp,
        Pause,
        Resume,
        Quit,
        Resize,
        // Game controllers: `pad` names the controller (an id the backend keeps while it stays
        // connected), `button` the button, `axis` and `value` a new position of an axis.
        PadDown,
        PadUp,
        PadAxis,
        PadConnected,
        PadDisconnected,
        // A turn of the mouse wheel over `position`: `value` notches, positive away from the
        // player (the content under the pointer moves down, as the finger pulling it would).
        Wheel,
    };
    Type type = Type::Down;
    int finger = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    Key key = Key::Escape;
    int width = 0, height = 0;  // Resize
    int pad = 0;
    PadButton button = PadButton::A;
    engine::PadAxis axis = engine::PadAxis::LeftX;
    float value = 0.0f;  // PadAxis: -1..1 for sticks, 0..1 for triggers; Wheel: notches
};

// The mouse wheel turned over a point of the screen during a frame.
struct WheelTurn {
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    float notches = 0.0f;      // positive away from the player
};

// The parts of the screen along its edges that the system keeps for itself (a notch, a camera
// hole, rounded corners, a gesture bar), in pixels. What must be read or touched stays inside.
struct ScreenInsets {
    float top = 0.0f, bottom = 0.0f, left = 0.0f, right = 0.0f;
    friend bool operator==(const ScreenInsets&, const ScreenInsets&) = default;
};

// Where a frame's events come from (SDL, a script, a test).
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Appends the events of frame `frame` to `out`.
    virtual void Poll(long frame, std::vector<InputEvent>& out) = 0;
};

class Input {
  public:
    // The most fingers held at once, as a touch screen reports them: a finger going down while
    // this many are held is not seen, nor are its moves and its end, whatever a recording or
    // a script says.
    static constexpr int kMaxFingers = 10;

    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }
    // A key pressed and released between two frames is down and held in the frame that reads
    // the press and up in the next, so a quick tap counts once for both kinds of test.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // Game controllers, all read as one (a single-player game: any controller plays). A
    // button tapped between two frames counts once, as a key does; a controller that goes away
    // lets go of everything it held in that frame.
    static bool GetPadButtonDown(PadButton button);
    static bool GetPadButton(PadButton button);
    static bool GetPadButtonUp(PadButton button);
    // The axis of the controller that pushes it furthest; 0 without a controller.
    static float GetPadAxis(PadAxis axis);
    // Controllers that reported anything and are still connected.
    static int padCount() { return static_cast<int>(pads_.size()); }
    // The wheel's turns of this frame, in the order they came.
    static const std::vector<WheelTurn>& wheelTurns() { return wheels_; }

    static int screenWidth() { return width_; }
    static int screenHeight() { return height_; }
    // The screen size until the host sets the real one (a portrait phone).
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Builds this frame's state from the raw events (called by the Application).
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void SetScreenSize(int width, int height);
    // The insets the host reports (a phone's system, the browser's safe-area insets, the
    // command line); negative or non-finite values count as 0. They keep their pixels when the
    // screen is resized, and never leave less than a pixel of the screen.
    static void SetSafeArea(ScreenInsets insets);
    static ScreenInsets safeArea();
    // No finger down and no key held (a new run).
    static void Reset();

  private:
    struct Finger {
        int id;
        glm::vec2 position;
        glm::vec2 lastReported;
        bool began;
        bool ended;
        bool endNext;  // went down and up in one frame: ends in the next frame
    };
    static inline std::vector<Touch> touches_;
    static inline std::vector<Finger> fingers_;
    static inline bool held_[static_cast<int>(Key::Count)] = {};
    static inline bool down_[static_cast<int>(Key::Count)] = {};
    static inline bool up_[static_cast<int>(Key::Count)] = {};
    static inline bool upNext_[static_cast<int>(Key::Count)] = {};  // released in the press frame
    // Down / held / up of one button, with the quick tap of keys: released in the frame that
    // read its press, it is let go in the next.
    struct Edges {
        bool held = false, down = false, up = false, upNext = false;
        void NewFrame();
        void Press();
        void Release();
    };
    // One controller: what it holds and where its axes are. What the game reads is `buttons_`,
    // all controllers as one: a button goes down when the first controller presses it and up
    // when the last lets go.
    struct Pad {
        int id = 0;
        bool held[static_cast<int>(PadButton::Count)] = {};
        float axes[static_cast<int>(PadAxis::Count)] = {};
        StickReading::Direction sticks[2] = {StickReading::None, StickReading::None};
    };
    static Pad& PadFor(int id);
    static void SetButton(Pad& pad, int button, bool held);
    // The axis buttons after a new axis value, pressed or released in event order so that a
    // flick between two frames counts like a tap.
    static void ReadAxes(Pad& pad);
    static Edges buttons_[static_cast<int>(PadButton::Count)];
    static inline std::vector<Pad> pads_;
    static inline std::vector<WheelTurn> wheels_;
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
    static inline ScreenInsets insets_;
};

}  // namespace engine
