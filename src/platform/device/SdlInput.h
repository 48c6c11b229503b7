#pragma once
// Input from SDL: the mouse is one finger (id 0), touch fingers keep their own ids, Escape is the
// phone's Back key, Home and Menu map as SDL reports them. Window close is an app quit;
// minimising or going to the background is an app pause.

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
    SDL_Window* window_;
    bool mouseDown_ = false;
    std::function<void(const void*)> raw_;
};

}  // namespace engine
