#pragma once
// Input from SDL: the mouse is one finger (id 0), touch fingers keep their own ids, Escape is the
// phone's Back key, Home and Menu map as SDL reports them. Window close, and the system ending
// the app, is an app quit. The app is paused while its window is minimised or has lost the
// keyboard focus, or the system has sent it to the background: one pause when the first of
// these begins, one resume when the last ends.

#include <functional>

#include "platform/device/Input.h"

struct SDL_Window;

namespace engine {

class SdlInput : public InputSource {
  public:
    explicit SdlInput(SDL_Window* window) : window_(window) {}
    void Poll(long frame, std::vector<InputEvent>& out) override;
    // Every raw SDL event is also handed here (the developer overlay uses it); the argument is
    // an `SDL_Event*`.
    void SetRawHook(std::function<void(const void*)> hook) { raw_ = std::move(hook); }

  private:
    glm::vec2 ToScreen(float windowX, float windowY) const;
    // A mouse event as the finger 0 at a window position.
    InputEvent Finger0(InputEvent::Type type, int windowX, int windowY) const;
    // Emits a pause or resume when the app's background state changes.
    void UpdateBackground(std::vector<InputEvent>& out);

    SDL_Window* window_;
    bool mouseDown_ = false;
    bool unfocused_ = false, minimized_ = false, systemBackground_ = false;
    bool paused_ = false;
    std::function<void(const void*)> raw_;
};

}  // namespace engine
