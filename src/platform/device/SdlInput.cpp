/*
 * Drains SDL's event queue into the engine's input events, in the order SDL reports them. Each
 * poll hands an event to the raw hook first, then to the controller translation if that subsystem
 * started, and last to a switch over window, mouse, touch and key events. The tables at the top
 * turn SDL codes into engine ones, and codes they lack produce no event. Positions come out in
 * drawable pixels with y growing upwards. Flags kept between polls remember whether the mouse
 * button is held, which controllers are open and why the app is in the background, so that presses
 * and pauses stay paired across frames.
 */
#include "platform/device/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/device/DeviceInput.h"
#include "platform/engine/Log.h"
#include "platform/render/Display.h"

namespace engine {
namespace {
// One row of the key table. Several codes may lead to the same key, as Escape and the Back key do,
// so a row is looked up by its code and not by its key.
struct KeyScancode {
    SDL_Scancode code;
    Key key;
};

// Places on the keyboard, named by the letters of the US layout.
constexpr KeyScancode kScancodes[] = {
    {SDL_SCANCODE_ESCAPE, Key::Escape},
    {SDL_SCANCODE_AC_BACK, Key::Escape},
    {SDL_SCANCODE_HOME, Key::Home},
    {SDL_SCANCODE_AC_HOME, Key::Home},
    {SDL_SCANCODE_MENU, Key::Menu},
    {SDL_SCANCODE_APPLICATION, Key::Menu},
    {SDL_SCANCODE_LEFT, Key::Left},
    {SDL_SCANCODE_RIGHT, Key::Right},
    {SDL_SCANCODE_UP, Key::Up},
    {SDL_SCANCODE_DOWN, Key::Down},
    {SDL_SCANCODE_SPACE, Key::Space},
    {SDL_SCANCODE_A, Key::A},
    {SDL_SCANCODE_B, Key::B},
    {SDL_SCANCODE_C, Key::C},
    {SDL_SCANCODE_D, Key::D},
    {SDL_SCANCODE_E, Key::E},
    {SDL_SCANCODE_F, Key::F},
    {SDL_SCANCODE_G, Key::G},
    {SDL_SCANCODE_H, Key::H},
    {SDL_SCANCODE_I, Key::I},
    {SDL_SCANCODE_J, Key::J},
    {SDL_SCANCODE_K, Key::K},
    {SDL_SCANCODE_L, Key::L},
    {SDL_SCANCODE_M, Key::M},
    {SDL_SCANCODE_N, Key::N},
    {SDL_SCANCODE_O, Key::O},
    {SDL_SCANCODE_P, Key::P},
    {SDL_SCANCODE_Q, Key::Q},
    {SDL_SCANCODE_R, Key::R},
    {SDL_SCANCODE_S, Key::S},
    {SDL_SCANCODE_T, Key::T},
    {SDL_SCANCODE_U, Key::U},
    {SDL_SCANCODE_V, Key::V},
    {SDL_SCANCODE_W, Key::W},
    {SDL_SCANCODE_X, Key::X},
    {SDL_SCANCODE_Y, Key::Y},
    {SDL_SCANCODE_Z, Key::Z},
    {SDL_SCANCODE_0, Key::Num0},
    {SDL_SCANCODE_1, Key::Num1},
    {SDL_SCANCODE_2, Key::Num2},
    {SDL_SCANCODE_3, Key::Num3},
    {SDL_SCANCODE_4, Key::Num4},
    {SDL_SCANCODE_5, Key::Num5},
    {SDL_SCANCODE_6, Key::Num6},
    {SDL_SCANCODE_7, Key::Num7},
    {SDL_SCANCODE_8, Key::Num8},
    {SDL_SCANCODE_9, Key::Num9},
    {SDL_SCANCODE_RETURN, Key::Enter},
    {SDL_SCANCODE_TAB, Key::Tab},
    {SDL_SCANCODE_BACKSPACE, Key::Backspace},
    {SDL_SCANCODE_INSERT, Key::Insert},
    {SDL_SCANCODE_DELETE, Key::Delete},
    {SDL_SCANCODE_END, Key::End},
    {SDL_SCANCODE_PAGEUP, Key::PageUp},
    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
    {SDL_SCANCODE_LSHIFT, Key::LeftShift},
    {SDL_SCANCODE_RSHIFT, Key::RightShift},
    {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
    {SDL_SCANCODE_RCTRL, Key::RightCtrl},
    {SDL_SCANCODE_LALT, Key::LeftAlt},
    {SDL_SCANCODE_RALT, Key::RightAlt},
    {SDL_SCANCODE_MINUS, Key::Minus},
    {SDL_SCANCODE_EQUALS, Key::Equals},
    {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
    {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, Key::Apostrophe},
    {SDL_SCANCODE_COMMA, Key::Comma},
    {SDL_SCANCODE_PERIOD, Key::Period},
    {SDL_SCANCODE_SLASH, Key::Slash},
    {SDL_SCANCODE_BACKSLASH, Key::Backslash},
    {SDL_SCANCODE_GRAVE, Key::Grave},
    {SDL_SCANCODE_KP_0, Key::Keypad0},
    {SDL_SCANCODE_KP_1, Key::Keypad1},
    {SDL_SCANCODE_KP_2, Key::Keypad2},
    {SDL_SCANCODE_KP_3, Key::Keypad3},
    {SDL_SCANCODE_KP_4, Key::Keypad4},
    {SDL_SCANCODE_KP_5, Key::Keypad5},
    {SDL_SCANCODE_KP_6, Key::Keypad6},
    {SDL_SCANCODE_KP_7, Key::Keypad7},
    {SDL_SCANCODE_KP_8, Key::Keypad8},
    {SDL_SCANCODE_KP_9, Key::Keypad9},
    {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus},
    {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
    {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod},
    {SDL_SCANCODE_F1, Key::F1},
    {SDL_SCANCODE_F2, Key::F2},
    {SDL_SCANCODE_F3, Key::F3},
    {SDL_SCANCODE_F4, Key::F4},
    {SDL_SCANCODE_F5, Key::F5},
    {SDL_SCANCODE_F6, Key::F6},
    {SDL_SCANCODE_F7, Key::F7},
    {SDL_SCANCODE_F8, Key::F8},
    {SDL_SCANCODE_F9, Key::F9},
    {SDL_SCANCODE_F10, Key::F10},
    {SDL_SCANCODE_F11, Key::F11},
    {SDL_SCANCODE_F12, Key::F12},
};

// Scans the table for the code and writes `key` only on a match; on false the caller's value is
// untouched. Poll passes the event's own field and drops the event when this fails, so a key works
// only once it has a row in the table.
bool MapKey(SDL_Scancode code, Key& key) {
    for (const KeyScancode& k : kScancodes)
        if (k.code == code) {
            key = k.key;
            return true;
        }
    return false;
}

// One row of the controller button table, read from SDL's side to the engine's.
struct ButtonCode {
    SDL_GameControllerButton code;
    PadButton button;
};

constexpr ButtonCode kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
    {SDL_CONTROLLER_BUTTON_GUIDE, PadButton::Guide},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, PadButton::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, PadButton::RightStick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, PadButton::RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::DPadRight},
};

// Fills `button` only on a match. SDL's events carry the button as a plain byte, so it is compared
// by value with the enum in the table.
bool MapButton(Uint8 sdl, PadButton& button) {
    for (const ButtonCode& b : kButtons)
        if (b.code == sdl) {
            button = b.button;
            return true;
        }
    return false;  // the extra buttons some controllers have (paddles, touchpad) are not used
}

// SDL's stick y grows downwards; the engine's grows away from the player, like the screen's.
struct AxisCode {
    // The axis number as SDL's motion events carry it.
    SDL_GameControllerAxis code;
    PadAxis axis;
    // Multiplied into the reading: -1 turns the axis round, 1 leaves it as SDL gives it.
    float sign;
};

constexpr AxisCode kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger, 1.0f},
};

// Sets `axis` and `sign` together on a match and neither otherwise, so the caller must not use
// them after false.
bool MapAxis(Uint8 sdl, PadAxis& axis, float& sign) {
    for (const AxisCode& a : kAxes)
        if (a.code == sdl) {
            axis = a.axis;
            sign = a.sign;
            return true;
        }
    return false;
}

// Touch fingers are numbered from here so that a touch and the mouse can be down at once without
// sharing a finger.
constexpr int kTouchFingerBase = 1;  // finger 0 is the mouse
}  // namespace

// Keeps the window pointer without owning it; null is accepted, and the uses of it below check for
// that. Failing to start the controller subsystem costs only the controllers: a warning is logged,
// and mouse, touch and keys go on working.
SdlInput::SdlInput(SDL_Window* window, bool gameControllers) : window_(window) {
    if (!gameControllers)
        return;
    // Controllers connected already arrive as connection events in the first poll.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        controllers_ = true;
    else
        Log::Warning("Game controllers cannot be used: {}", SDL_GetError());
}

// Controllers are closed while their subsystem still runs, because their handles belong to it.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : pads_)
        SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    pads_.clear();
    // SDL counts the starts of a subsystem, so it is stopped only if the constructor's start
    // succeeded; an extra stop could take it from another user in the process.
    if (controllers_)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// True means the event belongs to controllers or joysticks and Poll must not look at it further,
// even when nothing was added to `out` (an unmapped button, a failed open). The event comes as a
// void pointer, which keeps SDL's types out of the header.
bool SdlInput::PadEvent(const void* sdlEvent, std::vector<InputEvent>& out) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    InputEvent ev;
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here, an instance id in every other event.
            SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
            // A controller that fails to open gets no entry in `pads_` and no connection event, so
            // its later removal is silent as well.
            if (!controller) {
                Log::Warning("Game controller {} cannot be opened: {}", e.cdevice.which,
                             SDL_GetError());
                return true;
            }
            // The device index can shift as devices come and go, while the instance id stays the
            // same for the whole connection. It is therefore both the key in `pads_` and the pad
            // number in the engine's events.
            const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            if (pads_.count(id)) {
                SDL_GameControllerClose(controller);  // opened twice: SDL counts the opens
                return true;
            }
            // One entry stands for one open that is still to be closed, either on removal or in
            // the destructor.
            pads_[id] = controller;
            const char* name = SDL_GameControllerName(controller);
            Log::Info("Game controller connected: {}", name ? name : "unnamed");
            ev.type = InputEvent::Type::PadConnected;
            ev.pad = id;
            out.push_back(ev);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // Only a controller that was announced as connected is found here, which keeps
            // connections and disconnections in pairs.
            auto it = pads_.find(e.cdevice.which);
            if (it == pads_.end())
                return true;
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            pads_.erase(it);
            Log::Info("Game controller disconnected");
            ev.type = InputEvent::Type::PadDisconnected;
            ev.pad = e.cdevice.which;
            out.push_back(ev);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The mapping writes straight into the event; an unlisted button is swallowed without
            // one.
            if (MapButton(e.cbutton.button, ev.button)) {
                ev.type = e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::PadDown
                                                             : InputEvent::Type::PadUp;
                ev.pad = e.cbutton.which;
                out.push_back(ev);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION: {
            float sign = 1.0f;
            if (MapAxis(e.caxis.axis, ev.axis, sign)) {
                ev.type = InputEvent::Type::PadAxis;
                ev.pad = e.caxis.which;
                // SDL's axis values run from -32768 to 32767, so the lowest divides to slightly
                // below -1 and the clamp brings it back. A left stick y of 32767 (pulled towards
                // the player) becomes -1, and a trigger at 16384 becomes about 0.5.
                ev.value =
                    std::clamp(sign * static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
                out.push_back(ev);
            }
            return true;
        }
        case SDL_JOYDEVICEADDED:
            // SDL reports a joystick's arrival for game controllers too; those are handled by
            // their own event above, so only the devices without a layout are logged.
            if (!SDL_IsGameController(e.jdevice.which)) {
                const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
                Log::Info("Joystick {} is not used: SDL knows no controller layout for it",
                          name ? name : "unnamed");
            }
            return true;
        default:
            return false;
    }
}

// Scales window coordinates to drawable pixels, which differ on high-density displays, and flips
// y. With a window of 800 x 600 and a drawable of 1600 x 1200, the point (100, 50) becomes (200,
// 1200 - 100) = (200, 1100). Without a window the sizes stay 1, so nothing is scaled.
glm::vec2 SdlInput::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    if (window_) {
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GL_GetDrawableSize(window_, &dw, &dh);
    }
    // A window side of zero falls back to a scale of 1 instead of dividing by zero.
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    // SDL counts y from the top; the game counts from the bottom.
    return {windowX * sx, static_cast<float>(dh) - windowY * sy};
}

// Used for presses, moves, releases and the wheel; a wheel event's `value` is filled in by the
// caller afterwards.
InputEvent SdlInput::Finger0(InputEvent::Type type, int windowX, int windowY) const {
    InputEvent ev;
    ev.type = type;
    ev.finger = 0;
    ev.position = ToScreen(static_cast<float>(windowX), static_cast<float>(windowY));
    return ev;
}

// Call after changing any of the three flags. It compares their union with the state last sent, so
// overlapping causes give one pair of events: losing focus sends Pause, minimising then adds
// nothing, restoring without focus still sends nothing, and regaining focus sends Resume.
void SdlInput::UpdateBackground(std::vector<InputEvent>& out) {
    const bool background = unfocused_ || minimized_ || systemBackground_;
    if (background == paused_)
        return;
    paused_ = background;
    out.push_back({background ? InputEvent::Type::Pause : InputEvent::Type::Resume});
}

// Appends to `out` without clearing it and runs until SDL's queue is empty. The frame number is
// unused because live events belong to whichever frame polls them.
void SdlInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Runs before any translation, so the hook also sees events that are consumed or ignored
        // below.
        if (raw_)
            raw_(&e);
        if (controllers_ && PadEvent(&e, out))
            continue;
        InputEvent ev;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                ev.type = InputEvent::Type::Quit;
                out.push_back(ev);
                break;
            // Of the system's background notices, the earliest on the way out and the latest on
            // the way back are used, so the pause covers the whole transition.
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
                    // A minimised window can come back maximised instead of restored, so either
                    // event ends the minimised state.
                    minimized_ = false;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    unfocused_ = true;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    unfocused_ = false;
                    UpdateBackground(out);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
                    // The size is asked of SDL in drawable pixels, because the event itself
                    // carries window units.
                    ev.type = InputEvent::Type::Resize;
                    SDL_GL_GetDrawableSize(window_, &ev.width, &ev.height);
                    out.push_back(ev);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                // SDL can also report a touch as a mouse event marked with SDL_TOUCH_MOUSEID.
                // Those are skipped here and in the cases below, or one touch would act both as
                // the mouse finger and as its own.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = true;
                    out.push_back(Finger0(InputEvent::Type::Down, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                // Movement counts only while the left button is held: finger 0 does not exist
                // between presses.
                if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
                    out.push_back(Finger0(InputEvent::Type::Move, e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                // Requiring `mouseDown_` means a release is passed on only if its press was seen
                // here.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_ &&
                    e.button.which != SDL_TOUCH_MOUSEID) {
                    mouseDown_ = false;
                    out.push_back(Finger0(InputEvent::Type::Up, e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEWHEEL:
                // A purely sideways scroll has a y of zero and gives no event.
                if (e.wheel.which != SDL_TOUCH_MOUSEID && e.wheel.y != 0) {
                    int x = 0, y = 0;
                    // The pointer's position is asked of SDL in window coordinates, which Finger0
                    // then converts.
                    SDL_GetMouseState(&x, &y);
                    ev = Finger0(InputEvent::Type::Wheel, x, y);
                    // Systems with reversed scrolling mark the event as flipped and its sign is
                    // turned back: a y of -1 marked flipped becomes 1.
                    const bool flipped = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED;
                    ev.value = static_cast<float>(flipped ? -e.wheel.y : e.wheel.y);
                    out.push_back(ev);
                }
                break;
            // Touches do not go through ToScreen: their fractions are multiplied by the engine's
            // own screen size. On a screen of 1000 x 800, a touch at (0.25, 0.1) from the top left
            // lands at (250, 720).
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                ev.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::Down
                          : e.type == SDL_FINGERUP ? InputEvent::Type::Up
                                                   : InputEvent::Type::Move;
                // Folds SDL's wide finger id into a small number that stays the same from press to
                // release: id 70 gives 1 + 70 % 64 = 7.
                ev.finger = kTouchFingerBase + static_cast<int>(e.tfinger.fingerId % 64);
                // Finger positions are fractions of the window.
                ev.position = {e.tfinger.x * static_cast<float>(Input::screenWidth()),
                               (1.0f - e.tfinger.y) * static_cast<float>(Input::screenHeight())};
                out.push_back(ev);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // The system repeats key-down events while a key is held; skipping the repeats
                // leaves one KeyDown per press.
                if (e.key.repeat == 0 && MapKey(e.key.keysym.scancode, ev.key)) {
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

// Lets callers get live input as a plain InputSource without including SDL. The source keeps the
// display's window pointer, so that window must outlive the polling.
std::unique_ptr<InputSource> CreateDeviceInput(Display& display, bool gameControllers) {
    return std::make_unique<SdlInput>(display.window(), gameControllers);
}

}  // namespace engine
