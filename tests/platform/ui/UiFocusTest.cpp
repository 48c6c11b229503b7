// The widgets with the keyboard, a game controller and the mouse wheel: the focus moves to the
// nearest widget in reach the way pressed, a confirm presses it, a dialog's backdrop keeps the
// focus inside the dialog, the default and the confirm delay decide what a first confirm does,
// a scroll view brings the focused widget into sight, a dropdown's list is picked from, and the
// wheel scrolls the view under the pointer.

#include <gtest/gtest.h>

#include "platform/engine/Object.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiTestScene.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace {

using engine::Button;
using engine::InputEvent;
using engine::Key;
using engine::Node;
using engine::PadButton;
using engine::RectTransform;
using engine::UiFocus;

class UiFocusTest : public uitest::UiTestScene {
  protected:
    void Press(Key key) {
        input.Press(app.frame() + 1, key);
        Frames(3);
    }
    void Press(PadButton button) {
        input.Press(app.frame() + 1, button);
        Frames(3);
    }
    std::string Focused() {
        const engine::Selectable* s = UiFocus::focused();
        return s ? s->node()->name() : "";
    }
};

// Three buttons in an L and a far one: the focus goes to the nearest one the way pressed, keeps
// still where there is none, and a confirm (Enter, Space, A) presses the focused one.
TEST_F(UiFocusTest, KeysMoveTheFocusToTheNearestWidgetAndConfirmPressesIt) {
    int clicks[4] = {};
    Build([&](Node& canvas) {
        AddButton(canvas, "TopLeft", {-300, 300}, {200, 140}, &clicks[0]);
        AddButton(canvas, "TopRight", {300, 300}, {200, 140}, &clicks[1]);
        AddButton(canvas, "BottomLeft", {-300, -300}, {200, 140}, &clicks[2]);
        Button* far = AddButton(canvas, "FarRight", {-100, -900}, {160, 140}, &clicks[3]);
        far->focusPriority = 0;
        Get<Button>("TopRight")->focusPriority = 1;
    });
    EXPECT_EQ(Focused(), "");
    EXPECT_FALSE(UiFocus::ringShown());
    Press(Key::Down);  // nothing focused yet: the default first
    EXPECT_EQ(Focused(), "TopRight");
    EXPECT_TRUE(UiFocus::ringShown());
    Press(Key::Left);
    EXPECT_EQ(Focused(), "TopLeft");
    Press(Key::Left);  // nothing further left
    EXPECT_EQ(Focused(), "TopLeft");
    Press(PadButton::DPadDown);
    EXPECT_EQ(Focused(), "BottomLeft");
    Press(Key::Enter);
    Press(Key::Space);
    Press(PadButton::A);
    EXPECT_EQ(clicks[2], 3);
    Press(Key::Down);
    EXPECT_EQ(Focused(), "FarRight");
    Press(Key::Right);  // TopRight lies too far up to count as "right" of it
    EXPECT_EQ(Focused(), "FarRight");

    // A touch hides the ring; the focus stays for the next key.
    Tap(Find("TopLeft"));
    EXPECT_EQ(clicks[0], 1);
    EXPECT_FALSE(UiFocus::ringShown());
    EXPECT_EQ(Focused(), "FarRight");
}

// A backdrop over the screen takes everything under it out of reach: the focus falls to the
// dialog's default, and keys never leave the dialog. Held by an owner, the focus reads nothing.
TEST_F(UiFocusTest, ADialogKeepsTheFocusAndAHolderTakesTheKeys) {
    int behind = 0, cancel = 0, confirm = 0;
    Build([&](Node& canvas) {
        AddButton(canvas, "Behind", {0, -600}, {300, 140}, &behind);
        auto* dim = RectTransform::Create(&canvas, "Backdrop");
        dim->Stretch();
        dim->node()->AddComponent<engine::Image>();
        AddButton(*dim->node(), "Cancel", {-200, 0}, {300, 140}, &cancel)->focusPriority = 3;
        AddButton(*dim->node(), "Confirm", {200, 0}, {300, 140}, &confirm);
        dim->node()->SetActive(false);
    });
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Behind");
    Find("Backdrop")->SetActive(true);
    Frames(1);
    EXPECT_FALSE(UiFocus::IsReachable(Get<Button>("Behind")));
    EXPECT_EQ(Focused(), "");  // what was focused is out of reach
    Press(Key::Enter);         // the safe default takes the first confirm
    EXPECT_EQ(cancel, 1);
    Press(Key::Right);
    EXPECT_EQ(Focused(), "Confirm");
    Press(Key::Down);  // the button under the backdrop is out of reach
    EXPECT_EQ(Focused(), "Confirm");

    engine::Object owner("Play");
    UiFocus::SetHeld(&owner, true);
    Press(Key::Enter);
    EXPECT_EQ(confirm, 0);
    EXPECT_FALSE(UiFocus::ringShown());
    UiFocus::SetHeld(&owner, false);
    Press(Key::Enter);
    EXPECT_EQ(confirm, 1);
    EXPECT_EQ(behind, 0);
}

// A widget that came into reach less than its confirm delay ago is not pressed by a confirm
// (a key pressed as it appeared), and a refused confirm starts the wait again, so a key hammered
// on never presses it; a press after a quiet wait does.
TEST_F(UiFocusTest, AConfirmWaitsForTheWidgetsDelay) {
    int clicks = 0;
    Build([&](Node& canvas) {
        Button* b = AddButton(canvas, "Again", {0, 0}, {400, 140}, &clicks);
        b->confirmDelay = 0.5f;  // 30 frames
        b->node()->SetActive(false);
    });
    Find("Again")->SetActive(true);
    for (int i = 0; i < 6; ++i) {  // a press every 3 + 9 frames for a second
        Press(Key::Space);
        Frames(9);
    }
    EXPECT_EQ(clicks, 0);
    Frames(30);
    Press(Key::Space);
    EXPECT_EQ(clicks, 1);
}

// Moving down a list in a scroll view scrolls the focused item into sight; the mouse wheel over
// the view scrolls it by notches within its edges, and does nothing elsewhere.
TEST_F(UiFocusTest, ScrollViewsFollowTheFocusAndTheWheel) {
    Build([&](Node& canvas) { AddScrollList(canvas, 5); });
    auto* content = Get<RectTransform>("Content");
    auto shown = [&](const char* item) {
        const engine::UiRect r = Get<RectTransform>(item)->ScreenRect();
        const engine::UiRect v = Get<RectTransform>("View")->ScreenRect();
        return r.y >= v.y - 0.5f && r.y + r.height <= v.y + v.height + 0.5f;
    };
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Item0");
    for (int i = 0; i < 4; ++i)
        Press(Key::Down);
    EXPECT_EQ(Focused(), "Item4");
    EXPECT_TRUE(shown("Item4"));
    EXPECT_NEAR(content->anchoredPosition.y, 1480 - 600, 0.5f);  // the list's end
    Press(PadButton::DPadUp);
    EXPECT_EQ(Focused(), "Item3");
    EXPECT_TRUE(shown("Item3"));

    auto wheel = [&](glm::vec2 at, float notches) {
        InputEvent e;
        e.type = InputEvent::Type::Wheel;
        e.position = at;
        e.value = notches;
        input.Add(app.frame() + 1, e, false);
        Frames(2);
    };
    const float before = content->anchoredPosition.y;
    wheel({540, 960}, 1.0f);  // away from the player: towards the top
    EXPECT_NEAR(content->anchoredPosition.y, before - 150.0f, 0.5f);
    wheel({540, 200}, 3.0f);  // below the view: nothing
    EXPECT_NEAR(content->anchoredPosition.y, before - 150.0f, 0.5f);
    wheel({540, 960}, 20.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.5f);  // stops at the top
    wheel({540, 960}, -2.0f);
    EXPECT_NEAR(content->anchoredPosition.y, 300.0f, 0.5f);
}

// A confirm opens a dropdown's list at its value; up and down pick a row, a confirm selects it,
// and the back key closes the list (and says so, for the screen's own back key).
TEST_F(UiFocusTest, ADropdownsListIsPickedWithKeys) {
    std::vector<int> changes;
    Build([&](Node& canvas) {
        auto* rt = RectTransform::Create(&canvas, "Mode");
        rt->Place({0.5f, 0.5f}, {0, 300}, {600, 120});
        rt->node()->AddComponent<engine::Image>();
        auto* d = rt->node()->AddComponent<engine::Dropdown>();
        d->SetOptions({"Simple", "Advanced", "Drag"});
        d->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    });
    auto* d = Get<engine::Dropdown>("Mode");
    Press(Key::Enter);
    ASSERT_TRUE(d->isOpen());
    Press(Key::Down);  // the list's first key points at the value
    EXPECT_EQ(d->keyRow, 0);
    Press(Key::Down);
    Press(Key::Down);
    Press(Key::Down);  // no row past the last
    EXPECT_EQ(d->keyRow, 2);
    Press(Key::Up);
    Press(Key::Enter);
    EXPECT_FALSE(d->isOpen());
    EXPECT_EQ(changes, std::vector<int>{1});

    Press(PadButton::A);
    ASSERT_TRUE(d->isOpen());
    InputEvent e;
    e.type = InputEvent::Type::KeyDown;
    e.key = Key::Escape;
    input.Add(app.frame() + 1, e, false);
    Frames(1);
    EXPECT_FALSE(d->isOpen());
    EXPECT_TRUE(UiFocus::tookBackThisFrame());
    EXPECT_EQ(changes, std::vector<int>{1});
}

}  // namespace
