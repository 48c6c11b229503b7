#include "platform/device/SdlInput.h"

#include <SDL.h>

namespace engine {
namespace {
bool MapKey(SDL_Keycode code, Key& key) {
    switch (code) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            key = Key::Escape;
            return true;
        case SDLK_HOME:
        case SDLK_AC_HOME:
            key = Key::Home;
            return true;
        case SDLK_MENU:
        case SDLK_APPLICATION:
            key = Key::Menu;
            return true;
        case SDLK_f:
            key = Key::F;
            return true;
        case SDLK_LEFT:
            key = Key::Left;
            return true;
        case SDLK_RIGHT:
            key = Key::Right;
            return true;
        case SDLK_UP:
            key = Key::Up;
            return true;
        case SDLK_DOWN:
            key = Key::Down;
            return true;
        case SDLK_SPACE:
            key = Key::Space;
            return true;
        case SDLK_q:
            key = Key::Q;
            return true;
        case SDLK_e:
            key = Key::E;
            return true;
        case SDLK_w:
            key = Key::W;
            return true;
        case SDLK_a:
            key = Key::A;
            return true;
        case SDLK_s:
            key = Key::S;
            return true;
        case SDLK_d:
            key = Key::D;
            return true;
        case SDLK_F11:
            key = Key::F11;
            return true;
        default:
            return false;
    }
}

constexpr int kTouchFingerBase = 1;  // finger 0 is the mouse
}  // namespace

glm::vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
    }
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    // SDL counts y from the top; the game counts from the bottom.
    return {windowX * sx, static_cast<float>(dh) - windowY * sy};
}

InputEvent SdlInput::Finger0(InputEvent::Type type, int windowX, int windowY) const {
    InputEvent ev;
    ev.type = type;
    ev.finger = 0;
    ev.position = ToScreen(static_cast<float>(windowX), static_cast<float>(windowY));
    return ev;
}

void SdlInput::UpdateBackground(std::vector<InputEvent>& out) {
    const bool background = unfocused_ || minimized_ || systemBackground_;
    if (background == paused_)
        return;
    paused_ = background;
    InputEvent ev;
    ev.type = background ? InputEvent::Type::Pause : InputEvent::Type::Resume;
    out.push_back(ev);
}

void SdlInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (raw_)
            raw_(&e);
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                ev.type = InputEvent::Type::Quit;
                out.push_back(ev);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                systemBackground_ = true;
                UpdateBackground(out);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                systemBackground_ = false;
                UpdateBackground(out);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    minimized_ = true;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                           e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                    minimized_ = false;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    unfocused_ = true;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    unfocused_ = false;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
                    ev.type = InputEvent::Type::Resize;
                    SDL_GL_GetDrawableSize(window_, &ev.width, &ev.height);
                    out.push_back(ev);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    out.push_back(Finger0(InputEvent::Type::Down, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    out.push_back(Finger0(InputEvent::Type::Move, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ &&
                    e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    out.push_back(Finger0(InputEvent::Type::Up, e.button.x, e.button.y));
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::Down
                          : e.type == SDL_FINGERUP ? InputEvent::Type::Up
                                                   : InputEvent::Type::Move;
                ev.finger = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 64);
                // Finger positions are fractions of the window.
                ev.position = {e.tfinger.x * static_cast<float>(Input::screenWidth()),
                               (1.0f - e.tfinger.y) * static_cast<float>(Input::screenHeight())};
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.repeat == 0 && MapKey(e.key.keysym.sym, ev.key)) {
                    ev.type =
                        e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                    out.push_back(ev);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
