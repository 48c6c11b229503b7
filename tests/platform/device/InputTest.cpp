// Touch phases, keys and game controllers from raw events, and the input script format.

#include <gtest/gtest.h>

#include "platform/device/Input.h"
#include "platform/device/ScriptedInput.h"

#include <cmath>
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

// However many fingers a recording or a script puts down, no more are held than a touch screen
// reports; the ones beyond are not seen at all, moves and ends included, and a finger lifted
// makes room for the next.
TEST(InputTest, AtMostTenFingersAreHeld) {
    Input::Reset();
    auto event = [](InputEvent::Type type, int finger) {
        InputEvent e;
        e.type = type;
        e.finger = finger;
        e.position = {float(finger), 1.0f};
        return e;
    };
    std::vector<InputEvent> downs;
    for (int f = 0; f < 1000; ++f)
        downs.push_back(event(InputEvent::Type::Down, f));
    Input::BeginFrame(downs);
    ASSERT_EQ(Input::touchCount(), Input::kMaxFingers);
    EXPECT_EQ(Input::touches().back().fingerId, Input::kMaxFingers - 1);

    Input::BeginFrame({event(InputEvent::Type::Move, 500), event(InputEvent::Type::Up, 600)});
    EXPECT_EQ(Input::touchCount(), Input::kMaxFingers);
    for (const engine::Touch& t : Input::touches())
        EXPECT_EQ(t.phase, TouchPhase::Stationary) << t.fingerId;

    // Finger 3 lifts: it ends in this frame, and the next finger down is seen.
    Input::BeginFrame({event(InputEvent::Type::Up, 3), event(InputEvent::Type::Down, 700),
                       event(InputEvent::Type::Down, 701)});
    ASSERT_EQ(Input::touchCount(), Input::kMaxFingers + 1);
    EXPECT_EQ(Input::touches()[3].phase, TouchPhase::Ended);
    EXPECT_EQ(Input::touches().back().fingerId, 700);
    EXPECT_EQ(Input::touches().back().phase, TouchPhase::Began);
    Input::BeginFrame({});
    EXPECT_EQ(Input::touchCount(), Input::kMaxFingers);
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
                         "1 key Tabb down",
                         "1 pad Z down",
                         "1 pad A sideways",
                         "1 pad A",
                         "1 pad LeftStickUp down",
                         "1 pad RightTrigger down",
                         "1 pad A down -1",
                         "1 pad A down 1 2",
                         "1 pad connect x",
                         "1 axis LeftX",
                         "1 axis LeftX 1.5",
                         "1 axis LeftY -1.01",
                         "1 axis LeftTrigger -0.2",
                         "1 axis Wheel 0.5",
                         "1 axis LeftX nan",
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

engine::InputEvent Pad(engine::InputEvent::Type type, engine::PadButton button, int pad = 0) {
    engine::InputEvent e;
    e.type = type;
    e.button = button;
    e.pad = pad;
    return e;
}

engine::InputEvent Axis(engine::PadAxis axis, float value, int pad = 0) {
    engine::InputEvent e;
    e.type = engine::InputEvent::Type::PadAxis;
    e.axis = axis;
    e.value = value;
    e.pad = pad;
    return e;
}

using engine::PadAxis;
using engine::PadButton;
using T = engine::InputEvent::Type;

// Down / held / up of one controller button, frame by frame.
std::string Edges(PadButton b) {
    return std::string(Input::GetPadButtonDown(b) ? "d" : "") +
           (Input::GetPadButton(b) ? "h" : "") + (Input::GetPadButtonUp(b) ? "u" : "") + ".";
}

// A controller's buttons count as keys do, a quick tap included; any controller plays, and one
// that goes away lets go of what it held in that frame, so nothing stays pressed.
TEST(InputTest, ControllerButtonsDownHeldUpAcrossControllers) {
    Input::Reset();
    std::string a;
    const std::vector<std::vector<engine::InputEvent>> frames = {
        {Pad(T::PadDown, PadButton::A)},
        {},
        {Pad(T::PadUp, PadButton::A)},
        {Pad(T::PadDown, PadButton::A), Pad(T::PadUp, PadButton::A)},  // a tap
        {},
        {},
        {Pad(T::PadDown, PadButton::A, 7)},  // a second controller
        {Pad(T::PadDown, PadButton::A)},     // the first joins: still one press
        {Pad(T::PadUp, PadButton::A, 7)},    // the first still holds it
        {{T::PadDisconnected}},              // the first goes: let go
        {},
    };
    for (const auto& events : frames) {
        Input::BeginFrame(events);
        a += Edges(PadButton::A);
    }
    EXPECT_EQ(a, "dh.h.u.dh.u..dh.h.h.u..");
    EXPECT_EQ(Input::padCount(), 1);  // the second one is still there

    // A tap in the frame the controller goes: the tap is seen, then its end.
    Input::BeginFrame(
        {Pad(T::PadDown, PadButton::Start), Pad(T::PadUp, PadButton::Start), {T::PadDisconnected}});
    EXPECT_EQ(Edges(PadButton::Start), "dh.");
    Input::BeginFrame({});
    EXPECT_EQ(Edges(PadButton::Start), "u.");
    Input::BeginFrame({});
    EXPECT_EQ(Edges(PadButton::Start), ".");

    // Buttons read off the axes never come as events.
    Input::BeginFrame({Pad(T::PadDown, PadButton::LeftStickUp)});
    EXPECT_FALSE(Input::GetPadButton(PadButton::LeftStickUp));
}

// Events read back from a file (a recording) may name keys, buttons and axes the tables do not
// have: they change nothing.
TEST(InputTest, EventsBeyondTheTablesAreIgnored) {
    Input::Reset();
    InputEvent key;
    key.type = T::KeyDown;
    key.key = static_cast<engine::Key>(static_cast<int>(engine::Key::Count) + 3);
    InputEvent keyUp = key;
    keyUp.type = T::KeyUp;
    InputEvent button = Pad(T::PadDown, static_cast<PadButton>(-1));
    InputEvent axis;
    axis.type = T::PadAxis;
    axis.axis = static_cast<engine::PadAxis>(static_cast<int>(engine::PadAxis::Count) + 1);
    axis.value = 1.0f;
    Input::BeginFrame({key, keyUp, button, axis});
    Input::BeginFrame({});
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k)
        EXPECT_FALSE(Input::GetKey(static_cast<engine::Key>(k)));
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b)
        EXPECT_FALSE(Input::GetPadButton(static_cast<PadButton>(b)));
}

// The stick as four buttons: a dead zone with a gap between engaging and letting go, one
// direction at a time, a held direction kept on the diagonal until another clearly leads.
TEST(InputTest, StickDirectionsHaveADeadZoneAndHoldTheirDirection) {
    using S = engine::StickReading;
    struct Case {
        S::Direction previous;
        glm::vec2 v;
        S::Direction expected;
    } cases[] = {
        {S::None, {0.0f, 0.0f}, S::None},
        {S::None, {0.49f, 0.0f}, S::None},  // inside the dead zone
        {S::None, {0.5f, 0.0f}, S::Right},
        {S::None, {0.0f, 0.6f}, S::Up},  // y is up
        {S::None, {0.0f, -0.6f}, S::Down},
        {S::None, {-0.6f, 0.1f}, S::Left},
        {S::None, {0.3f, 0.3f}, S::None},    // 0.42 of the travel
        {S::None, {0.5f, 0.6f}, S::Up},      // the larger part wins
        {S::Right, {0.4f, 0.0f}, S::Right},  // engaged: held down to 0.35
        {S::Right, {0.34f, 0.0f}, S::None},
        {S::Right, {0.6f, 0.7f}, S::Right},  // on the diagonal: kept
        {S::Right, {0.6f, 0.89f}, S::Right},
        {S::Right, {0.6f, 0.91f}, S::Up},    // 1.5 times further up: switched
        {S::Right, {-0.8f, 0.0f}, S::Left},  // flicked across within one reading
        {S::Up, {0.0f, std::nanf("")}, S::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::Read(c.previous, c.v), c.expected)
            << c.previous << " (" << c.v.x << ", " << c.v.y << ")";
}

TEST(InputTest, AxesBecomeButtonsAndAFlickBetweenFramesCountsOnce) {
    Input::Reset();
    std::string right, up, trigger;
    const std::vector<std::vector<engine::InputEvent>> frames = {
        {Axis(PadAxis::LeftX, 0.9f)},
        {Axis(PadAxis::LeftX, 0.4f)},  // still held
        {Axis(PadAxis::LeftX, 0.0f), Axis(PadAxis::LeftY, 1.0f)},
        {Axis(PadAxis::LeftY, 0.0f)},
        {Axis(PadAxis::LeftX, 1.0f), Axis(PadAxis::LeftX, 0.0f)},  // a flick
        {},
        {Axis(PadAxis::RightTrigger, 0.6f)},
        {Axis(PadAxis::RightTrigger, 0.36f)},
        {Axis(PadAxis::RightTrigger, 0.2f)},
    };
    for (const auto& events : frames) {
        Input::BeginFrame(events);
        right += Edges(PadButton::LeftStickRight);
        up += Edges(PadButton::LeftStickUp);
        trigger += Edges(PadButton::RightTrigger);
    }
    EXPECT_EQ(right, "dh.h.u..dh.u....");
    EXPECT_EQ(up, "..dh.u......");
    EXPECT_EQ(trigger, "......dh.h.u.");
    EXPECT_FLOAT_EQ(Input::GetPadAxis(PadAxis::RightTrigger), 0.2f);
    // Out of range values are held to the axis' range.
    Input::BeginFrame({Axis(PadAxis::LeftY, -3.0f)});
    EXPECT_EQ(Input::GetPadAxis(PadAxis::LeftY), -1.0f);
    EXPECT_TRUE(Input::GetPadButtonDown(PadButton::LeftStickDown));
}

TEST(InputTest, ScriptDrivesAController) {
    ScriptedInput script;
    std::string error;
    ASSERT_TRUE(
        script.Parse("1 pad connect\n1 pad Start down\n1 pad Start up 2\n"
                     "2 axis LeftY -0.75\n2 axis RightTrigger 1 3\n3 pad disconnect 3\n",
                     &error))
        << error;
    std::vector<engine::InputEvent> events;
    script.Poll(3, events);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].type, T::PadConnected);
    EXPECT_EQ(events[1].type, T::PadDown);
    EXPECT_EQ(events[1].button, PadButton::Start);
    EXPECT_EQ(events[1].pad, 0);
    EXPECT_EQ(events[2].type, T::PadUp);
    EXPECT_EQ(events[2].pad, 2);
    EXPECT_EQ(events[3].type, T::PadAxis);
    EXPECT_EQ(events[3].axis, PadAxis::LeftY);
    EXPECT_FLOAT_EQ(events[3].value, -0.75f);
    EXPECT_EQ(events[4].axis, PadAxis::RightTrigger);
    EXPECT_EQ(events[4].pad, 3);
    EXPECT_EQ(events[5].type, T::PadDisconnected);
    EXPECT_EQ(events[5].pad, 3);
    // Every name reads back as itself.
    for (int b = 0; b < static_cast<int>(PadButton::Count); ++b) {
        PadButton out{};
        EXPECT_TRUE(engine::PadButtonFromName(engine::PadButtonName(PadButton(b)), out));
        EXPECT_EQ(static_cast<int>(out), b);
    }
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        engine::Key out{};
        EXPECT_TRUE(engine::KeyFromName(engine::KeyName(engine::Key(k)), out));
        EXPECT_EQ(static_cast<int>(out), k);
    }
}

}  // namespace
