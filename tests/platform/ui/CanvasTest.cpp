// Canvas layout across screen shapes, front-to-back hit testing and the press rule of buttons.

#include <gtest/gtest.h>

#include "platform/engine/Gui.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"

namespace {

using engine::Button;
using engine::Canvas;
using engine::CanvasGroup;
using engine::Image;
using engine::InputEvent;
using engine::Node;
using engine::RectTransform;
using engine::UiRect;

// x and y are the lower-left corner, with y growing upwards. The tolerance absorbs the float
// rounding of scaled layouts.
void ExpectRect(const UiRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

// The subclass adds nothing but a suite name of its own. Building scenes, finding nodes, queueing
// touches and running frames come from the shared base.
class CanvasTest : public uitest::UiTestScene {};

// One scene is checked under a series of screen shapes. The screen size and safe area are set on
// engine::Input and stay until changed, so the order of the blocks matters. No frame runs between
// a change and the checks, so the rectangles must follow the new screen at once.
TEST_F(CanvasTest, TheReferenceFitsTheSafeAreaOfEveryShapeAndTheRestIsRoom) {
    Build([](Node& canvas) {
        // Top-right corner badge, a bottom bar stretched with insets, a full-screen dimmer and
        // a panel scaled 2x about its centre holding a child.
        RectTransform::Create(&canvas, "Corner")->Place({1, 1}, {-20, -30}, {200, 100});
        // The last two arguments are insets from the anchored edges: left and bottom, then right
        // and top. Both anchors lie on the bottom edge, so the top inset of -150 puts the bar's
        // top 150 above it. The bar is 1080 - 40 - 40 = 1000 wide and 150 - 50 = 100 high.
        RectTransform::Create(&canvas, "Bar")->Stretch({0, 0}, {1, 0}, {40, 50}, {40, -150});
        auto* dim = RectTransform::Create(&canvas, "Dim");
        dim->Stretch();
        dim->fillScreen = true;
        auto* panel = RectTransform::Create(&canvas, "Panel");
        panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        panel->node()->SetLocalScale({2, 2, 1});
        RectTransform::Create(panel->node(), "Inner")->Place({0, 0}, {0, 0}, {100, 100});
        // A band over the bottom quarter of the screen, from inside a canvas-sized group.
        auto* group = RectTransform::Create(&canvas, "Group");
        group->Stretch();
        auto* band = RectTransform::Create(group->node(), "Band");
        band->Stretch({0, 0}, {1, 0.25f});
        band->fillScreen = true;
    });
    Canvas* canvas = Get<Canvas>("Canvas");
    auto rect = [&](const char* name) { return canvas->ScreenRectOf(Find(name)); };

    // The anchor {1, 1} also serves as the pivot, so the offset places the badge's own top-right
    // corner: x = 1080 - 20 - 200 = 860 and y = 1920 - 30 - 100 = 1790.
    ExpectRect(rect("Corner"), 860, 1790, 200, 100);
    ExpectRect(rect("Bar"), 40, 50, 1000, 100);
    ExpectRect(rect("Dim"), 0, 0, 1080, 1920);
    // The panel spans 340..740 unscaled; doubled about its centre (540, 960).
    ExpectRect(rect("Panel"), 140, 560, 800, 800);
    // The child takes on its parent's scale: it sits in the scaled panel's lower-left corner, and
    // its 100 units become 200 pixels.
    ExpectRect(rect("Inner"), 140, 560, 200, 200);

    engine::Input::SetScreenSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    ExpectRect(rect("Corner"), 430, 895, 100, 50);
    ExpectRect(rect("Bar"), 20, 25, 500, 50);

    // 9:20: the width decides the scale; the canvas is 2400 units tall, the corner stays in
    // its corner.
    engine::Input::SetScreenSize(432, 960);
    // The smaller ratio wins: 432 / 1080 = 0.4 against 960 / 1920 = 0.5. The height is then 960 /
    // 0.4 = 2400 units, and the corner's y is (2400 - 30 - 100) * 0.4 = 908.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.4f);
    ExpectRect(canvas->rect(), 0, 0, 1080, 2400);
    ExpectRect(rect("Corner"), 344, 908, 80, 40);

    // Landscape: the reference turned on its side, whole window wide; the dimmer and the band
    // cover the window.
    engine::Input::SetScreenSize(1920, 1080);
    EXPECT_TRUE(Canvas::landscape());
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    ExpectRect(rect("Corner"), 1700, 950, 200, 100);
    ExpectRect(rect("Dim"), 0, 0, 1920, 1080);
    // The band's anchors are fractions of the whole screen, so its height is 0.25 * 1080 = 270.
    ExpectRect(rect("Band"), 0, 0, 1920, 270);

    // A notch and a gesture bar: the canvas is the safe area, scaled to fit it; backdrops still
    // reach the screen's edges.
    engine::Input::SetScreenSize(1080, 1920);
    // The first value is cut from the top and the second from the bottom, which leaves 1920 - 150
    // = 1770 pixels starting at y = 50.
    engine::Input::SetSafeArea({100, 50, 0, 0});
    const float s = 1770.0f / 1920.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
    ExpectRect(Canvas::safeRect(), 0, 50, 1080, 1770);
    // Height now decides the scale, so the canvas is 1080 / s units wide, more than the
    // reference's 1080. The badge still hangs from its right edge, and every y is lifted by the 50
    // pixels below the safe area.
    ExpectRect(rect("Corner"), (1080 / s - 220) * s, 50 + 1790 * s, 200 * s, 100 * s);
    ExpectRect(rect("Dim"), 0, 0, 1080, 1920);
    EXPECT_NEAR(canvas->ScreenToCanvas({0, 50}).y, 0, 0.01f);
}

// The slide is added to whichever placement is in force. Upright, y = 1920 - 40 - 100 + 10 = 1790.
// In landscape it is 1080 - 40 - 100 + 10 = 950. Mirroring turns the gap of 40 on the left into
// one on the right: x = 1920 - 40 - 500 = 1380.
TEST_F(CanvasTest, ANodeTakesItsLandscapePlacementMirroredAndKeepsItsSlide) {
    Build([](Node& canvas) {
        auto* hud = RectTransform::Create(&canvas, "Hud");
        hud->Place({0.5f, 1}, {0, -40}, {600, 100});
        hud->landscape = engine::RectPlacement::At({0, 1}, {40, -40}, {500, 100});
        hud->slide = {0, 10};
    });
    Canvas* canvas = Get<Canvas>("Canvas");
    auto* hud = Get<RectTransform>("Hud");
    ExpectRect(canvas->ScreenRectOf(hud->node()), 240, 1790, 600, 100);
    engine::Input::SetScreenSize(1920, 1080);
    ExpectRect(canvas->ScreenRectOf(hud->node()), 40, 950, 500, 100);
    hud->mirrored = true;
    ExpectRect(canvas->ScreenRectOf(hud->node()), 1920 - 540, 950, 500, 100);
}

struct HitCase {
    const char* name;
    // Runs once the scene is built and before the touch is queued, to change one or both of the
    // two overlapping buttons.
    std::function<void(Node& back, Node& front)> setup;
    int backClicks, frontClicks;
};

TEST_F(CanvasTest, TopmostWidgetUnderTheTouchGetsThePress) {
    const HitCase cases[] = {
        {"front is drawn later", [](Node&, Node&) {}, 0, 1},
        {"front disabled",
         [](Node&, Node& f) {
             f.GetComponent<Button>()->SetEnabled(false);
             f.GetComponent<Image>()->SetEnabled(false);
         },
         1, 0},
        {"front inactive", [](Node&, Node& f) { f.SetActive(false); }, 1, 0},
        {"front not interactable still covers the back",
         [](Node&, Node& f) { f.GetComponent<Button>()->SetInteractable(false); }, 0, 0},
        {"front group lets touches through",
         [](Node&, Node& f) { f.AddComponent<CanvasGroup>()->blocksRaycasts = false; }, 1, 0},
        {"front group invisible", [](Node&, Node& f) { f.AddComponent<CanvasGroup>()->alpha = 0; },
         1, 0},
        {"back group not interactable",
         [](Node& b, Node& f) {
             // The front button is taken away first so that the touch does reach the back one.
             // Otherwise the front would take the press, and zero clicks would say nothing about
             // the back's group.
             f.SetActive(false);
             b.AddComponent<CanvasGroup>()->interactable = false;
         },
         0, 0},
    };
    for (const HitCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The buttons are given the addresses of these counters, so the counters must outlive the
        // frames run below. Being made anew in each round, they start every case at zero.
        int back = 0, front = 0;
        Build([&](Node& canvas) {
            AddButton(canvas, "Back", {0, 0}, {300, 300}, &back);
            AddButton(canvas, "Front", {100, 0}, {300, 300}, &front);
        });
        c.setup(*Find("Back"), *Find("Front"));
        // (590, 960) is inside both: the back spans x 390..690, the front 490..790.
        TouchAt(app.frame() + 1, InputEvent::Type::Down, {590, 960});
        // Touches are queued for frames still to come, and nothing happens until Frames runs.
        // Three frames cover the press, the release and one more.
        TouchAt(app.frame() + 2, InputEvent::Type::Up, {590, 960});
        Frames(3);
        EXPECT_EQ(back, c.backClicks);
        EXPECT_EQ(front, c.frontClicks);
    }
}

// The sorting order outranks the order of creation. Both buttons cover the screen's centre, and
// "Over", though made later, sits on the canvas with order -1 and so must not get the tap.
TEST_F(CanvasTest, SortingOrderDecidesBetweenCanvases) {
    int under = 0, over = 0;
    Build([&](Node& canvas) {
        AddButton(canvas, "Under", {0, 0}, {300, 300}, &under);
        // Made later but sorted behind the first canvas.
        Node* second = canvas.scene()->CreateNode("Second");
        second->AddComponent<Canvas>()->sortingOrder = -1;
        AddButton(*second, "Over", {0, 0}, {300, 300}, &over);
    });
    Tap(Find("Under"));
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 0);
    EXPECT_EQ(Canvas::Raycast({540, 960}), Find("Under"));
    // A canvas by itself is no target: where no widget lies under the point, the result is null.
    EXPECT_EQ(Canvas::Raycast({10, 10}), nullptr);
}

struct PressCase {
    const char* name;
    std::vector<std::pair<InputEvent::Type, glm::vec2>> perFrame;  // one event per frame
    int clicks;
};

// Only the two ends of a touch decide. Sliding off and coming back still clicks, while a touch
// that began elsewhere does not, even if it is lifted on the button.
TEST_F(CanvasTest, ButtonClicksOnlyWhenTheTouchBeginsAndEndsOnIt) {
    const glm::vec2 on{540, 960}, off{100, 100};
    using T = InputEvent::Type;
    const PressCase cases[] = {
        {"down and up on it", {{T::Down, on}, {T::Up, on}}, 1},
        {"slides off before lifting", {{T::Down, on}, {T::Move, off}, {T::Up, off}}, 0},
        {"slides off and back", {{T::Down, on}, {T::Move, off}, {T::Move, on}, {T::Up, on}}, 1},
        {"begins elsewhere", {{T::Down, off}, {T::Move, on}, {T::Up, on}}, 0},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = 0;
        Build([&](Node& canvas) { AddButton(canvas, "B", {0, 0}, {300, 300}, &clicks); });
        // The first event falls on the next frame and the others follow one frame apart. The two
        // extra frames run below leave room after the last event.
        long f = app.frame() + 1;
        for (auto& [type, p] : c.perFrame)
            TouchAt(f++, type, p);
        Frames(static_cast<int>(c.perFrame.size()) + 2);
        EXPECT_EQ(clicks, c.clicks);
    }

    // Down and up within one frame still counts once; the button looks pressed while held.
    int clicks = 0;
    Build([&](Node& canvas) { AddButton(canvas, "B", {0, 0}, {300, 300}, &clicks); });
    // Both events carry the same frame number, so the button must handle them in the order added
    // and may not rely on seeing itself held in between.
    TouchAt(app.frame() + 1, T::Down, on);
    TouchAt(app.frame() + 1, T::Up, on);
    Frames(3);
    EXPECT_EQ(clicks, 1);
    TouchAt(app.frame() + 1, T::Down, on);
    Frames(2);
    Button* b = Get<Button>("B");
    EXPECT_TRUE(b->pressed());
    EXPECT_EQ(Get<Image>("B")->tint(), b->pressedColor);
    // Lifting away from the button must end the pressed look without a click, so the counter stays
    // at 1 from the quick tap before.
    TouchAt(app.frame() + 1, T::Up, off);
    Frames(2);
    EXPECT_FALSE(b->pressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(CanvasTest, DrawsInHierarchyOrderInTheCanvasLayerWithGroupAlpha) {
    Build([](Node& canvas) {
        auto* panel = RectTransform::Create(&canvas, "Panel");
        panel->Place({0.5f, 0.5f}, {0, 0}, {400, 400});
        panel->node()->AddComponent<Image>()->shape = Image::Shape::RoundedRect;
        auto* title = RectTransform::Create(panel->node(), "Title");
        title->Stretch();
        title->node()->AddComponent<engine::Text>()->SetText("Hi");
        RectTransform::Create(&canvas, "Front")->node()->AddComponent<Image>();
    });
    // The result points into the list that Gui holds, so it has to be fetched again after each
    // call of Frames. Commands of other layers are left out, so the counts below cover the canvas
    // alone.
    auto canvasCommands = [] {
        std::vector<const engine::GuiCommand*> out;
        for (const engine::GuiCommand& c : engine::Gui::commands())
            if (c.layer == engine::GuiLayer::Canvas)
                out.push_back(&c);
        return out;
    };
    Frames(1);
    auto cmds = canvasCommands();
    // The order is that of drawing: the panel, then its child, then the panel's later sibling. An
    // assertion is used because the checks below index into the list.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0]->kind, engine::GuiCommand::Kind::Rect);
    EXPECT_GT(cmds[0]->rounding, 0.0f);
    // The overlay's origin is the top left: the 400 px panel centred on 1080 × 1920.
    EXPECT_FLOAT_EQ(cmds[0]->rect.x, 340);
    EXPECT_FLOAT_EQ(cmds[0]->rect.y, 760);
    EXPECT_EQ(cmds[1]->kind, engine::GuiCommand::Kind::Text);
    EXPECT_EQ(cmds[1]->text, "Hi");
    EXPECT_EQ(cmds[2]->kind, engine::GuiCommand::Kind::Rect);

    // The group's alpha reaches the panel and the title inside it, while "Front", a sibling
    // outside the group, keeps its full alpha.
    Find("Panel")->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Frames(1);
    cmds = canvasCommands();
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_FLOAT_EQ(cmds[0]->color.a, 0.5f);
    EXPECT_FLOAT_EQ(cmds[1]->color.a, 0.5f);
    EXPECT_FLOAT_EQ(cmds[2]->color.a, 1.0f);

    Find("Panel")->GetComponent<CanvasGroup>()->alpha = 0.0f;
    Frames(1);
    // At zero alpha the panel and its title give no commands at all, instead of transparent ones,
    // so only "Front" is left.
    EXPECT_EQ(canvasCommands().size(), 1u);
}

}  // namespace
