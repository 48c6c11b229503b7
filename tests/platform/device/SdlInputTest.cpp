// The app's background state from SDL's window and system events: one pause when the window
// goes out of use, one resume when it is back, and the window's close as a quit.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/device/SdlInput.h"

namespace {

using engine::InputEvent;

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
    std::vector<InputEvent::Type> Poll() {
        std::vector<InputEvent> events;
        input.Poll(1, events);
        std::vector<InputEvent::Type> types;
        for (const InputEvent& e : events)
            types.push_back(e.type);
        return types;
    }

    engine::SdlInput input{nullptr};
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

}  // namespace
