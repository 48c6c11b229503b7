#pragma once
// Touches, keys and the screen size as the game reads them each frame. The mouse is one finger.
// Positions are in pixels with the origin at the bottom left of the screen.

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
    Count
};

// Key name as used by input scripts ("Escape", "Left", "Q", ...); false when unknown.
bool KeyFromName(std::string_view name, Key& out);
const char* KeyName(Key key);

// One raw event from a device or a script.
struct InputEvent {
    enum class Type { Down, Move, Up, KeyDown, KeyUp, Pause, Resume, Quit, Resize };
    Type type = Type::Down;
    int finger = 0;
    glm::vec2 position{0.0f};  // pixels, origin bottom left
    Key key = Key::Escape;
    int width = 0, height = 0;  // Resize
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
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches() { return touches_; }
    // A key pressed and released between two frames is down and held in the frame that reads
    // the press and up in the next, so a quick tap counts once for both kinds of test.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static int screenWidth() { return width_; }
    static int screenHeight() { return height_; }
    // The screen size until the host sets the real one (a portrait phone).
    static constexpr int kDefaultWidth = 540;
    static constexpr int kDefaultHeight = 960;

    // Builds this frame's state from the raw events (called by the Application).
    static void BeginFrame(const std::vector<InputEvent>& events);
    static void SetScreenSize(int width, int height);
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
    static inline int width_ = kDefaultWidth;
    static inline int height_ = kDefaultHeight;
};

}  // namespace engine
