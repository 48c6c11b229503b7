#pragma once
// Input from SDL: the mouse is one finger (id 0), touch fingers keep their own ids, Escape is the
// phone's Back key, Home and Menu map as SDL reports them. Window close, and the system ending
// the app, is an app quit. The app is paused while its window is minimised or has lost the
// keyboard focus, or the system has sent it to the background: one pause when the first of
// these begins, one resume when the last ends.
//
// Keys are read by their place on the keyboard (scancode), not by the letter the layout puts
// there: the keys keep working under any layout, a Cyrillic one included, and a key switched to
// another layout while held is still let go.
//
// Game controllers are opened as they connect (those connected at start arrive as connections
// too) and closed as they go; each is known by SDL's instance id while it stays. A joystick SDL
// has no controller layout for is named in the log and not used.

#include <functional>
#include <map>

#include "platform/device/Input.h"

struct SDL_Window;

namespace engine {

class SdlInput : public InputSource {
  public:
    // With `gameControllers` the controller subsystem is started (a run without a window leaves
    // it off, so a controller on the desk cannot change what a scripted run does).
    explicit SdlInput(SDL_Window* window, bool gameControllers = true);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;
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
    // Controller events as engine events; false when the event is none of them.
    bool PadEvent(const void* sdlEvent, std::vector<InputEvent>& out);

    SDL_Window* window_;
    bool mouseDown_ = false;
    bool unfocused_ = false, minimized_ = false, systemBackground_ = false;
    bool paused_ = false;
    bool controllers_ = false;
    // Open controllers by instance id (SDL_GameController*).
    std::map<int, void*> pads_;
    std::function<void(const void*)> raw_;
};

}  // namespace engine
