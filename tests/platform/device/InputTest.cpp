// Touch phases from raw events and the input script format.

#include <gtest/gtest.h>

#include "platform/device/Input.h"
#include "platform/device/ScriptedInput.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::ScriptedInput;
using engine::TouchPhase;

std::vector<TouchPhase> Phases(ScriptedInput& script, int frames) {
    std::vector<TouchPhase> out;
    Input::Reset();
    for (int f = 1; f <= frames; ++f) {
        std::vector<InputEvent> events;
        script.Poll(f, events);
        Input::BeginFrame(events);
        for (auto& t : Input::touches())
            out.push_back(t.phase);
    }
    return out;
}

TEST(InputTest, TouchPhasesFollowTheScript) {
    Input::SetScreenSize(100, 200);
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("# a drag\n1 down 0.5 0.5\n3 move 0.6 0.5\n4 up 0.6 0.5\n"
                     "6 tap 0.1 0.9\n",
                     &error))
        << error;
    auto phases = Phases(script, 8);
    std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Stationary,
                                        TouchPhase::Moved, TouchPhase::Ended,
                                        TouchPhase::Began, TouchPhase::Ended};
    EXPECT_EQ(phases, expected);
}

TEST(InputTest, ScriptPositionsAreFractionsFromBottomLeft) {
    Input::SetScreenSize(100, 200);
    ScriptedInput script;
    ASSERT_TRUE(script.Parse("1 down 0.25 0.75\n", nullptr));
    Input::Reset();
    std::vector<InputEvent> events;
    script.Poll(1, events);
    Input::BeginFrame(events);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(25.0f, 150.0f));
}

TEST(InputTest, DownAndUpInOneFrameStillReportsBothPhases) {
    Input::Reset();
    InputEvent down, up;
    down.type = InputEvent::Type::Down;
    up.type = InputEvent::Type::Up;
    Input::BeginFrame({down, up});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame({});
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame({});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputTest, KeysDownHeldUp) {
    Input::Reset();
    InputEvent kd, ku;
    kd.type = InputEvent::Type::KeyDown;
    kd.key = engine::Key::Space;
    ku = kd;
    ku.type = InputEvent::Type::KeyUp;
    Input::BeginFrame({kd});
    EXPECT_TRUE(Input::GetKeyDown(engine::Key::Space) && Input::GetKey(engine::Key::Space));
    Input::BeginFrame({});
    EXPECT_TRUE(!Input::GetKeyDown(engine::Key::Space) && Input::GetKey(engine::Key::Space));
    Input::BeginFrame({ku});
    EXPECT_TRUE(Input::GetKeyUp(engine::Key::Space) && !Input::GetKey(engine::Key::Space));
}

// A key pressed and released between two frames counts once: down and held in the frame that
// reads it (the back key is tested as held), up in the next, and then nothing more.
TEST(InputTest, QuickTapBetweenFramesCountsOnce) {
    Input::Reset();
    InputEvent kd, ku;
    kd.type = InputEvent::Type::KeyDown;
    kd.key = engine::Key::Escape;
    ku = kd;
    ku.type = InputEvent::Type::KeyUp;
    using engine::Key;
    Input::BeginFrame({kd, ku});
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape) && Input::GetKey(Key::Escape));
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
    Input::BeginFrame({});
    EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape) || Input::GetKey(Key::Escape));
    Input::BeginFrame({});
    EXPECT_FALSE(Input::GetKeyUp(Key::Escape) || Input::GetKey(Key::Escape));

    // Tapped twice within one frame: still one press, and the key is let go in the next frame.
    Input::BeginFrame({kd, ku, kd, ku});
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape) && Input::GetKey(Key::Escape));
    Input::BeginFrame({});
    EXPECT_TRUE(!Input::GetKey(Key::Escape) && Input::GetKeyUp(Key::Escape));
    // Released, then pressed again in one frame: a new press that stays held.
    Input::BeginFrame({kd});
    Input::BeginFrame({ku, kd});
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape) && Input::GetKey(Key::Escape));
    Input::BeginFrame({});
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST(InputTest, BadScriptLinesNameTheLine) {
    const char* bad[] = {"x tap 0.5 0.5", "1 tap 1.5 0.5", "1 key Tab down", "1 key Q sideways",
                         "1 jump",        "1 pause now",   "-3 quit"};
    for (const char* line : bad) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("1 pause\n") + line + "\n", &error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
    }
}

}  // namespace
