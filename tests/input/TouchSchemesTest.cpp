// The three touch schemes on a 1080 x 1920 screen (bottom quarter up to y = 480, step length
// 108 px), fed by scripted touches: which codes each gesture gives, the areas of the bottom
// quarter, the one gesture state of all fingers, and touches that begin on a button.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/AdvancedController.h"
#include "input/DragController.h"
#include "input/SimpleController.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

using engine::InputEvent;
using glm::vec2;

// A scheme whose codes are written down instead of going to a session controller: "M2" is
// MoveBlock(2), "R0" RotateBlock(0).
template <typename Scheme>
class Recorded : public Scheme {
  public:
    std::vector<std::string> calls;

  protected:
    void SendMove(int code) override { calls.push_back("M" + std::to_string(code)); }
    void SendRotate(int code) override { calls.push_back("R" + std::to_string(code)); }
};

using Calls = std::vector<std::string>;

class TouchSchemesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Input::Reset();
        engine::Input::SetScreenSize(1080, 1920);
        engine::Canvas::ResetInput();
        app.SetInputSource(&script);
    }
    void TearDown() override {
        engine::Canvas::ResetInput();
        engine::Input::SetScreenSize(540, 960);
    }

    // A scene with the scheme on its own node and, on a canvas, one button whose centre is at
    // (900, 1000) pixels, in the move area.
    template <typename Scheme>
    Recorded<Scheme>* Open() {
        static Recorded<Scheme>* made = nullptr;
        engine::Application::RegisterScene("SchemeTest", [this](engine::Scene& s) {
            engine::Node* canvas = s.CreateNode("Canvas");
            canvas->AddComponent<engine::Canvas>();
            auto* rt = engine::RectTransform::Create(canvas, "Button");
            rt->Place({0, 0}, {825, 925}, {150, 150});
            rt->node()->AddComponent<engine::Image>();
            rt->node()->AddComponent<engine::Button>()->onClick.AddListener([this] { ++clicks; });
            made = s.CreateNode("Scheme")->AddComponent<Recorded<Scheme>>();
        });
        EXPECT_TRUE(app.LoadSceneNow("SchemeTest"));
        app.RunFrame();  // the scheme starts: it takes the screen's thresholds
        return made;
    }

    void At(long frame, InputEvent::Type type, vec2 p, int finger = 0) {
        script.Add(frame, {type, finger, p}, false);
    }
    // Finger down at `from` in the next frame, then `steps` moves by `perFrame` each, then up.
    void Swipe(vec2 from, vec2 perFrame, int steps, int finger = 0) {
        const long f = app.frame() + 1;
        At(f, InputEvent::Type::Down, from, finger);
        for (int i = 1; i <= steps; ++i)
            At(f + i, InputEvent::Type::Move, from + perFrame * static_cast<float>(i), finger);
        At(f + steps + 1, InputEvent::Type::Up, from + perFrame * static_cast<float>(steps),
           finger);
        Frames(steps + 3);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }

    engine::ScriptedInput script;
    engine::Application app;
    int clicks = 0;
};

TEST_F(TouchSchemesTest, ThresholdsAreTakenOnceAtTheFirstActivation) {
    auto* simple = Open<SimpleController>();
    EXPECT_EQ(simple->screenSplitter, 480);
    EXPECT_EQ(simple->pixelsToMove, 108);
    engine::Input::SetScreenSize(720, 1280);
    simple->node()->SetActive(false);
    Frames(1);
    simple->node()->SetActive(true);
    Frames(1);
    EXPECT_EQ(simple->screenSplitter, 480);
    EXPECT_EQ(simple->pixelsToMove, 108);

    engine::Input::SetScreenSize(1080, 1920);
    EXPECT_EQ(Open<AdvancedController>()->screenSplitter, 480);
    auto* drag = Open<DragController>();
    EXPECT_EQ(drag->screenSplitter, 480);
    EXPECT_EQ(drag->pixelsToMove, 108);
}

TEST_F(TouchSchemesTest, SlowDragStepsOncePerStepLengthAndTheRestGivesNothing) {
    // Three and a half step lengths to the right, 9 px a frame.
    auto* simple = Open<SimpleController>();
    Swipe({300, 1000}, {9, 0}, 42);
    EXPECT_EQ(simple->calls, (Calls{"M0", "M0", "M0"}));
    auto* drag = Open<DragController>();
    Swipe({300, 1000}, {0, -9}, 42);
    EXPECT_EQ(drag->calls, (Calls{"M3", "M3", "M3"}));
}

TEST_F(TouchSchemesTest, FortyFiveDegreesIsAVerticalThenAHorizontalStep) {
    for (bool drag : {false, true}) {
        SCOPED_TRACE(drag ? "Drag" : "Simple");
        std::vector<std::string>* calls =
            drag ? &Open<DragController>()->calls : &Open<SimpleController>()->calls;
        Swipe({500, 1000}, {80, 80}, 1);    // up and right
        Swipe({500, 1000}, {-80, -80}, 1);  // down and left
        Swipe({500, 1000}, {-120, 30}, 1);  // within 30 degrees of the horizontal
        Swipe({500, 1000}, {60, 140}, 1);   // steeper than 60 degrees
        EXPECT_EQ(*calls, (Calls{"M2", "M0", "M3", "M1", "M1", "M2"}));
    }
}

// Where a touch comes down decides what it may do: y = 480 is the top of the bottom quarter,
// and within 3 px of the bottom edge nothing rotates.
TEST_F(TouchSchemesTest, AreasOfTheBottomQuarter) {
    struct Case {
        float y;
        Calls simple, advanced, drag;
    };
    // A fast swipe up: 40 px a frame for 5 frames.
    const Case cases[] = {
        {481, {"M2"}, {"M2"}, {"M2"}}, {480, {}, {"M2"}, {"R0"}}, {479, {}, {"R0"}, {"R0"}},
        {4, {}, {"R0"}, {"R0"}},       {3, {}, {}, {}},           {0, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        auto* simple = Open<SimpleController>();
        Swipe({400, c.y}, {0, 40}, 5);
        EXPECT_EQ(simple->calls, c.simple);
        auto* advanced = Open<AdvancedController>();
        Swipe({400, c.y}, {0, 40}, 5);
        EXPECT_EQ(advanced->calls, c.advanced);
        auto* drag = Open<DragController>();
        Swipe({400, c.y}, {0, 40}, 5);
        EXPECT_EQ(drag->calls, c.drag);
    }
}

TEST_F(TouchSchemesTest, AdvancedActsOnceOnTheFirstFastFrame) {
    auto* advanced = Open<AdvancedController>();
    Swipe({500, 1000}, {9, 2}, 60);  // slow, however far it goes
    EXPECT_TRUE(advanced->calls.empty());
    // Slow to the right, then one fast frame up: the direction runs from the touch-down point.
    const long f = app.frame() + 1;
    At(f, InputEvent::Type::Down, {500, 1000});
    At(f + 1, InputEvent::Type::Move, {509, 1000});
    At(f + 2, InputEvent::Type::Move, {518, 1000});
    At(f + 3, InputEvent::Type::Move, {518, 1030});  // 30 px within the frame: up (d = 18, 30)
    At(f + 4, InputEvent::Type::Move, {700, 1030});  // more movement of the same finger: nothing
    At(f + 5, InputEvent::Type::Up, {700, 1030});
    Frames(7);
    EXPECT_EQ(advanced->calls, (Calls{"M2"}));
    // A tie of |dx| and |dy| is vertical; in the bottom quarter a swipe rotates.
    Swipe({500, 200}, {-20, -20}, 2);
    Swipe({500, 200}, {25, 0}, 2);
    EXPECT_EQ(advanced->calls, (Calls{"M2", "R1", "R2"}));
}

TEST_F(TouchSchemesTest, AllFingersShareOneGestureState) {
    auto* advanced = Open<AdvancedController>();
    // The second finger's touch-down moves startPos: the first finger's fast swipe to the right
    // is then measured from the second finger (down and left of it).
    const long f = app.frame() + 1;
    At(f, InputEvent::Type::Down, {300, 1000}, 0);
    At(f + 1, InputEvent::Type::Down, {700, 1300}, 1);
    At(f + 2, InputEvent::Type::Move, {330, 1000}, 0);
    At(f + 3, InputEvent::Type::Up, {330, 1000}, 0);
    At(f + 3, InputEvent::Type::Up, {700, 1300}, 1);
    Frames(5);
    EXPECT_EQ(advanced->calls, (Calls{"M1"}));
    // A finger that lifts without acting uses up the pending action of the other.
    const long g = app.frame() + 1;
    At(g, InputEvent::Type::Down, {300, 1000}, 0);
    At(g + 1, InputEvent::Type::Down, {700, 1300}, 1);
    At(g + 2, InputEvent::Type::Up, {700, 1300}, 1);
    At(g + 3, InputEvent::Type::Move, {360, 1000}, 0);
    At(g + 4, InputEvent::Type::Up, {360, 1000}, 0);
    Frames(6);
    EXPECT_EQ(advanced->calls, (Calls{"M1"}));
}

TEST_F(TouchSchemesTest, TouchesThatBeginOnAButtonAreLeftToIt) {
    auto* simple = Open<SimpleController>();
    Swipe({900, 1000}, {-30, 0}, 10);  // from the button, far to the left
    EXPECT_TRUE(simple->calls.empty());
    Swipe({900, 1000}, {0, 0}, 1);  // a plain tap still presses it
    EXPECT_EQ(clicks, 1);
    Swipe({600, 1000}, {-30, 0}, 4);  // beside it the same drag steps
    EXPECT_EQ(simple->calls, (Calls{"M1"}));
}

}  // namespace
}  // namespace game
