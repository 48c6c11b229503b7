// Touch phases from raw events and the input script format.

#include <gtest/gtest.h>

#include "platform/device/Input.h"
#include "platform/device/ScriptedInput.h"

#include <filesystem>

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
    const char* bad[] = {"x tap 0.5 0.5",
                         "1 tap 1.5 0.5",
                         "1 key Tab down",
                         "1 key Q sideways",
                         "1 jump",
                         "1 pause now",
                         "-3 quit",
                         "1 tap 0.5 0.5 0.5",
                         "1 tap 0.5 0.5 twice",
                         "9223372036854775807 tap 0.5 0.5",
                         "9223372036854775808 quit"};
    for (const char* line : bad) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(std::string("1 pause\n") + line + "\n", &error)) << line;
        EXPECT_EQ(error.rfind("line 2:", 0), 0u) << error;
        EXPECT_TRUE(script.finished()) << "a script with a bad line adds nothing: " << line;
    }
    // The largest frame still takes every event that fits in it.
    ScriptedInput last;
    EXPECT_TRUE(last.Parse("9223372036854775807 down 0.5 0.5\n", nullptr));
}

TEST(InputTest, ScriptFileMustBeAReadableFile) {
    const std::string dir = ::testing::TempDir() + "cubewell-script-folder";
    std::filesystem::create_directories(dir);
    for (const std::string& path : {dir, dir + "/missing.txt"}) {
        ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.LoadFile(path, &error)) << path;
        EXPECT_EQ(error.rfind("cannot read input file " + path + ": ", 0), 0u) << error;
    }
    std::filesystem::remove_all(dir);
}

// A long script, written out of frame order, plays in frame order with the lines of one frame
// in the order written.
TEST(InputTest, LongScriptPlaysInFrameOrder) {
    std::string text;
    const int lines = 80000;
    for (int i = 0; i < lines; ++i)
        text +=
            std::to_string((lines - 1 - i) / 2) + (i % 2 ? " key Space up\n" : " key Space down\n");
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse(text, &error)) << error;
    std::vector<engine::InputEvent> out;
    script.Poll(lines, out);
    ASSERT_EQ(out.size(), static_cast<size_t>(lines));
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        EXPECT_EQ(out[i].type, engine::InputEvent::Type::KeyDown) << i;
        EXPECT_EQ(out[i + 1].type, engine::InputEvent::Type::KeyUp) << i;
    }
}

}  // namespace
