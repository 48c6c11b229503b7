// The SDL backend reading synthetic SDL events: the app's background state from window and
// system events (one pause when the window goes out of use, one resume when it is back, the
// window's close as a quit); a controller's buttons and axes as engine events with its id and
// y pointing up; keys by their place on the keyboard whatever letter the layout gives them.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/device/SdlInput.h"

namespace {

using engine::InputEvent;
using engine::PadAxis;
using engine::PadButton;

class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

    static void Window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        SDL_PushEvent(&e);
    }
    static void App(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    static void Button(Uint32 type, SDL_JoystickID pad, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = pad;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    }
    static void Axis(SDL_JoystickID pad, Uint8 axis, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = pad;
        e.caxis.axis = axis;
        e.caxis.value = value;
        SDL_PushEvent(&e);
    }
    std::vector<InputEvent::Type> Poll() {
        std::vector<InputEvent> events;
        input.Poll(1, events);
        std::vector<InputEvent::Type> types;
        for (const InputEvent& e : events)
            types.push_back(e.type);
        return types;
    }

    // No controller subsystem: a controller on the test machine cannot add events.
    engine::SdlInput input{nullptr, false};
};

using T = InputEvent::Type;

TEST_F(SdlInputTest, OnePauseWhileTheWindowIsOutOfUse) {
    // Focus goes, then the window is minimised, focused again while still minimised, restored.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_EQ(Poll(), std::vector<T>{T::Pause});
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(Poll(), std::vector<T>{});
    Window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_EQ(Poll(), std::vector<T>{T::Resume});
    // The system sending the app away and back, as on a phone.
    App(SDL_APP_WILLENTERBACKGROUND);
    App(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(Poll(), (std::vector<T>{T::Pause, T::Resume}));
}

TEST_F(SdlInputTest, ClosingTheWindowOrTheSystemEndingTheAppQuits) {
    App(SDL_QUIT);
    EXPECT_EQ(Poll(), std::vector<T>{T::Quit});
    App(SDL_APP_TERMINATING);
    EXPECT_EQ(Poll(), std::vector<T>{T::Quit});
}

TEST_F(SdlInputTest, ControllerEventsAndKeysBecomeEngineEvents) {
    engine::SdlInput pads(nullptr, true);
    Button(SDL_CONTROLLERBUTTONDOWN, 42, SDL_CONTROLLER_BUTTON_START);
    Button(SDL_CONTROLLERBUTTONUP, 42, SDL_CONTROLLER_BUTTON_A);
    Button(SDL_CONTROLLERBUTTONDOWN, 42, SDL_CONTROLLER_BUTTON_PADDLE1);  // not used
    Axis(42, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed away from the player
    Axis(42, SDL_CONTROLLER_AXIS_RIGHTX, 16384);
    Axis(42, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // The Q key under a Cyrillic layout: its letter is none the game knows, its place is Q's.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_Q;
    key.key.keysym.sym = 0x439;
    SDL_PushEvent(&key);

    std::vector<InputEvent> out;
    pads.Poll(1, out);
    std::vector<InputEvent> pad;
    for (const InputEvent& e : out)
        if (e.type != InputEvent::Type::PadConnected)  // a controller on the test machine
            pad.push_back(e);
    if (pad.size() == 1)
        GTEST_SKIP() << "no game controller subsystem here";
    ASSERT_EQ(pad.size(), 6u);
    EXPECT_EQ(pad[0].type, InputEvent::Type::PadDown);
    EXPECT_EQ(pad[0].button, PadButton::Start);
    EXPECT_EQ(pad[0].pad, 42);
    EXPECT_EQ(pad[1].type, InputEvent::Type::PadUp);
    EXPECT_EQ(pad[1].button, PadButton::A);
    EXPECT_EQ(pad[2].type, InputEvent::Type::PadAxis);
    EXPECT_EQ(pad[2].axis, PadAxis::LeftY);
    EXPECT_EQ(pad[2].value, 1.0f);
    EXPECT_EQ(pad[3].axis, PadAxis::RightX);
    EXPECT_NEAR(pad[3].value, 0.5f, 1e-4f);
    EXPECT_EQ(pad[4].axis, PadAxis::RightTrigger);
    EXPECT_EQ(pad[4].value, 1.0f);
    EXPECT_EQ(pad[5].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(pad[5].key, engine::Key::Q);
}

}  // namespace
