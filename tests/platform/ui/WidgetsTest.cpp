// Dropdown, toggle, scroll view and image fill, driven by touches.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiTestScene.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using engine::Button;
using engine::Dropdown;
using engine::Image;
using engine::InputEvent;
using engine::Node;
using engine::RectTransform;
using engine::Toggle;

class WidgetsTest : public uitest::UiTestScene {
  protected:
    // Presses a bare screen point, for places that have no node to look up. Event frames are
    // absolute, so they are set ahead of the current frame; three frames then cover the down, the
    // up and one more.
    void TapAt(glm::vec2 p) {
        TouchAt(app.frame() + 1, InputEvent::Type::Down, p);
        TouchAt(app.frame() + 2, InputEvent::Type::Up, p);
        Frames(3);
    }
};

TEST_F(WidgetsTest, DropdownOpensPicksAnOptionAndSwallowsTheClosingTouch) {
    std::vector<int> changes;
    int behind = 0;
    Build([&](Node& canvas) {
        auto* rt = RectTransform::Create(&canvas, "Mode");
        rt->Place({0.5f, 0.5f}, {0, 0}, {600, 120});
        rt->node()->AddComponent<Image>();
        auto* d = rt->node()->AddComponent<Dropdown>();
        d->SetOptions({"Simple", "Advanced", "Drag"});
        d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
        // Centred at (540 - 400, 960 + 800) = (140, 1760), well away from the dropdown and its
        // rows, so a touch here can only close the list or click this button.
        AddButton(canvas, "Far", {-400, 800}, {200, 200}, &behind);
    });
    Dropdown* d = Get<Dropdown>("Mode");
    // Spans y 900..1020; rows of 120 open below it: 780..900, 660..780, 540..660.
    Tap(Find("Mode"));
    ASSERT_TRUE(d->isOpen());
    // The middle of the third row, 540..660, which is option index 2.
    TapAt({540, 600});
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(changes, std::vector<int>{2});

    Tap(Find("Mode"));
    ASSERT_TRUE(d->isOpen());
    Tap(Find("Far"));  // closes the list, reaches nothing else
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(d->value(), 2);

    d->SetValue(7);  // clamped to the last option: no change, no call
    d->SetValueWithoutNotify(0);
    EXPECT_EQ(d->value(), 0);
    // Still the single entry from the first pick: closing the list by an outside touch, the
    // clamped value and the silent set add nothing.
    EXPECT_EQ(changes, std::vector<int>{2});
}

TEST_F(WidgetsTest, ToggleFlipsOnPressAndCanBeSetSilently) {
    std::vector<bool> calls;
    Build([&](Node& canvas) {
        auto* rt = RectTransform::Create(&canvas, "Shake");
        rt->Place({0.5f, 0.5f}, {0, 0}, {300, 140});
        auto* t = rt->node()->AddComponent<Toggle>();
        auto* check = RectTransform::Create(rt->node(), "Check")->node()->AddComponent<Image>();
        t->graphic = check;
        t->onValueChanged.AddListener([&](bool on) { calls.push_back(on); });
    });
    Toggle* t = Get<Toggle>("Shake");
    // Had this call notified, the list checked at the end would begin with an extra true. It must
    // still switch the check mark on, because the graphic follows the state and not the callback.
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(Get<Image>("Check")->enabled());
    Tap(Find("Shake"));
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(Get<Image>("Check")->enabled());
    Tap(Find("Shake"));
    EXPECT_EQ(calls, (std::vector<bool>{false, true}));
}

TEST_F(WidgetsTest, ScrollViewDragMovesContentWithinItsEdgesAndCancelsTheButtonPress) {
    int clicks = 0;
    Build([&](Node& canvas) { AddScrollList(canvas, 5, &clicks); });
    auto* content = Get<RectTransform>("Content");
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 5 * 280 + 4 * 20);
    // Item0 sits at the top of the 600 px viewport (y 660..1260).
    EXPECT_NEAR(engine::UiTesting::ScreenCentre(Find("Item0")).y, 1260 - 140, 0.01f);

    // The finger goes down on the button itself, so the same touch begins as a press and turns
    // into a drag. With inertia off in AddScrollList, the content rests exactly 300 units up once
    // the finger lifts.
    ASSERT_TRUE(engine::UiTesting::Drag(input, app.frame() + 1, Find("Item0"), {0, 300}, 5));
    Frames(8);
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.y, 300, 0.01f);

    // Far past the end: stops with the last item at the viewport's bottom.
    ASSERT_TRUE(engine::UiTesting::Drag(input, app.frame() + 1, Find("View"), {0, 3000}, 5));
    Frames(8);
    // The content is 1480 tall in a 600 viewport, so the offset can't pass 880 although the finger
    // travelled 3000.
    EXPECT_NEAR(content->anchoredPosition.y, 1480 - 600, 0.01f);
    ASSERT_TRUE(engine::UiTesting::Drag(input, app.frame() + 1, Find("View"), {0, -5000}, 5));
    Frames(8);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.01f);

    // A plain tap inside still presses the button.
    Tap(Find("Item0"));
    EXPECT_EQ(clicks, 1);
}

// Needs no canvas or scene, since the filled part is computed from the rectangle passed in. One
// image serves all cases, so each case sets method, origin and amount again.
TEST(ImageFillTest, LinearFillShowsThePartFromItsOrigin) {
    Image im;
    const engine::GuiRect full{100, 200, 400, 40};
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        engine::GuiRect expected;
    };
    // Filling a quarter from the right keeps 100 of 400 units and moves x to 100 + 300 = 400.
    // Filling half from the bottom moves y from 200 to 220, because y grows downward in these
    // rectangles. An amount of 7 acts as 1, and NaN acts as 0, giving an empty width.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, {100, 200, 100, 40}},
        {Image::FillMethod::Horizontal, 1, 0.25f, {400, 200, 100, 40}},
        {Image::FillMethod::Vertical, 0, 0.5f, {100, 220, 400, 20}},  // from the bottom
        {Image::FillMethod::Vertical, 1, 0.5f, {100, 200, 400, 20}},
        {Image::FillMethod::Horizontal, 0, 7.0f, {100, 200, 400, 40}},  // clamped
        {Image::FillMethod::Horizontal, 0, NAN, {100, 200, 0, 40}},
    };
    for (const Case& c : cases) {
        im.fillMethod = c.method;
        im.fillOrigin = c.origin;
        im.SetFillAmount(c.amount);
        engine::GuiRect r = im.FilledRect(full);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

}  // namespace
