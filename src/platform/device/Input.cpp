#include "platform/device/Input.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/engine/Globals.h"

namespace engine {
namespace {

// A new run starts with no finger down and no key held; the screen size is the host's.
const GlobalState kInput(GlobalScope::Run, &Input::Reset);
const GlobalState kScreen(GlobalScope::Process, [] {
    Input::SetScreenSize(Input::kDefaultWidth, Input::kDefaultHeight);
});

constexpr std::array<const char*, static_cast<size_t>(Key::Count)> kKeyNames = {
    "Escape", "Home", "Menu", "F", "Left", "Right", "Up", "Down",
    "Space",  "Q",    "E",    "W", "A",    "S",     "D",  "F11"};
}  // namespace

bool KeyFromName(std::string_view name, Key& out) {
    for (size_t i = 0; i < kKeyNames.size(); ++i) {
        if (name == kKeyNames[i]) {
            out = static_cast<Key>(i);
            return true;
        }
    }
    return false;
}

const char* KeyName(Key key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount())
        return {};
    return touches_[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(Key key) {
    return down_[static_cast<int>(key)];
}
bool Input::GetKey(Key key) {
    return held_[static_cast<int>(key)];
}
bool Input::GetKeyUp(Key key) {
    return up_[static_cast<int>(key)];
}

void Input::SetScreenSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Input::Reset() {
    touches_.clear();
    fingers_.clear();
    std::memset(held_, 0, sizeof(held_));
    std::memset(down_, 0, sizeof(down_));
    std::memset(up_, 0, sizeof(up_));
    std::memset(upNext_, 0, sizeof(upNext_));
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    std::memset(down_, 0, sizeof(down_));
    std::memset(up_, 0, sizeof(up_));
    // Keys released in the frame that read their press are let go now.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (upNext_[k]) {
            upNext_[k] = false;
            held_[k] = false;
            up_[k] = true;
        }
    // Fingers that ended last frame are gone now.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (Finger& f : fingers_) {
        f.began = false;
        if (f.endNext) {
            f.ended = true;
            f.endNext = false;
        }
    }

    for (const InputEvent& e : events) {
        auto find = [&](int id) -> Finger* {
            for (Finger& f : fingers_)
                if (f.id == id && !f.ended)
                    return &f;
            return nullptr;
        };
        switch (e.type) {
            case InputEvent::Type::Down:
                if (!find(e.finger))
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
                int k = static_cast<int>(e.key);
                if (!held_[k])
                    down_[k] = true;
                held_[k] = true;
                upNext_[k] = false;  // pressed again before the frame ends: still held
                break;
            }
            case InputEvent::Type::KeyUp: {
                int k = static_cast<int>(e.key);
                if (!held_[k])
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
            default:
                break;
        }
    }

    touches_.clear();
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.deltaPosition = f.began ? glm::vec2(0.0f) : f.position - f.lastReported;
        if (f.began && f.ended) {
            // Down and up within one frame: report the touch now and its end next frame.
            t.phase = TouchPhase::Began;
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
