// The layout rules find what a player would see as broken, and only that: widgets drawn over
// each other, a text too small or too long for its box, a widget off the screen, in the
// safe-area insets or too near an edge, a button too small or too close to the next. A child
// inside its panel, a caption, a backdrop, what an opaque backdrop hides and a button that a
// panel covers are fine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestScene.h"
#include "ui/LayoutRules.h"

namespace game {
namespace {

using engine::Image;
using engine::Node;
using engine::RectTransform;
using engine::Text;

// Widgets centred at a point of the 1080 x 1920 screen (one canvas unit is one pixel).
Node* Box(Node& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
    RectTransform* rt = RectTransform::Create(&parent, name);
    rt->Place({0, 0}, centre - size * 0.5f, size);
    rt->pivot = {0, 0};
    return rt->node();
}
Image* Picture(Node& parent, const char* name, glm::vec2 centre, glm::vec2 size,
               float alpha = 1.0f) {
    auto* img = Box(parent, name, centre, size)->AddComponent<Image>();
    img->color = glm::vec4(1, 1, 1, alpha);
    return img;
}
Text* Label(Node& parent, const char* name, glm::vec2 centre, glm::vec2 size, float font,
            const char* text) {
    auto* t = Box(parent, name, centre, size)->AddComponent<Text>();
    t->fontSize = font;
    t->wrap = false;
    t->SetText(text);
    return t;
}
void Button(Node& parent, const char* name, glm::vec2 centre, glm::vec2 size) {
    Picture(parent, name, centre, size)->node()->AddComponent<engine::Button>();
}
void FullScreen(Node& parent, const char* name, float alpha) {
    RectTransform::Create(&parent, name)->Stretch();
    parent.child(parent.childCount() - 1)->AddComponent<Image>()->color = {0, 0, 0, alpha};
}

class LayoutRulesTest : public uitest::UiTestScene {
  protected:
    std::vector<LayoutProblem> Problems(std::function<void(Node&)> build) {
        Build(std::move(build));
        return LayoutRules().CheckScreen();
    }
    static std::string Describe(const std::vector<LayoutProblem>& problems) {
        std::string out;
        for (const LayoutProblem& p : problems)
            out += p.widget + ": " + p.rule + ": " + p.figures + "\n";
        return out;
    }
};

TEST_F(LayoutRulesTest, ContentInsidePanelsCaptionsAndBackdropsAreTidy) {
    const auto problems = Problems([](Node& root) {
        Image* panel = Picture(root, "Panel", {540, 960}, {800, 400});
        Picture(*panel->node(), "Icon", {300, 960}, {120, 120});
        Label(*panel->node(), "Caption", {640, 960}, {400, 100}, 48, "Hello");
        Label(*panel->node(), "Small", {640, 860}, {400, 60}, 26, "caption")->caption = true;
        Button(root, "Other", {540, 1500}, {400, 200});
        Button(root, "Next", {540, 1300}, {400, 160});  // 20 units under Other
        FullScreen(root, "Dimmer", 0.5f);
        // A line across the whole screen that takes no touch is a layer, not content.
        Picture(root, "Line", {540, 400}, {1080, 4})->raycastTarget = false;
    });
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST_F(LayoutRulesTest, FindsEachBreachOfTheRules) {
    struct Case {
        const char* name;
        std::function<void(Node&)> build;
        const char* widget;
        const char* rule;
    };
    const Case cases[] = {
        {"overlap",
         [](Node& r) {
             Picture(r, "Left", {440, 960}, {400, 400});
             Picture(r, "Right", {640, 960}, {400, 400});
         },
         "Left", "overlap"},
        {"text too long",
         [](Node& r) {
             Label(r, "Long", {540, 960}, {200, 80}, 48, "A text far too long");
         },
         "Long", "text fit"},
        {"running text too small",
         [](Node& r) {
             Label(r, "Tiny", {540, 960}, {400, 80}, 28, "tiny");
         },
         "Tiny", "text size"},
        {"caption too small",
         [](Node& r) {
             Label(r, "Tiny", {540, 960}, {400, 80}, 22, "tiny")->caption = true;
         },
         "Tiny", "text size"},
        {"off the screen",
         [](Node& r) {
             Picture(r, "Edge", {1060, 960}, {300, 300});
         },
         "Edge", "off screen"},
        {"too near an edge",
         [](Node& r) {
             Picture(r, "Near", {160, 960}, {300, 300});
         },
         "Near", "margin"},
        {"in the notch",
         [](Node& r) {
             engine::Input::SetSafeArea({100, 0, 0, 0});
             Picture(r, "Top", {540, 1900}, {300, 100});
         },
         "Top", "safe area"},
        {"small button",
         [](Node& r) {
             Button(r, "Small", {540, 960}, {200, 100});
         },
         "Small", "target size"},
        {"buttons too close",
         [](Node& r) {
             Button(r, "A", {400, 960}, {150, 150});
             Button(r, "B", {558, 960}, {150, 150});  // 8 units apart
         },
         "A", "target gap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Input::SetSafeArea({});
        const auto problems = Problems(c.build);
        ASSERT_EQ(problems.size(), 1u) << Describe(problems);
        EXPECT_EQ(problems[0].widget, c.widget);
        EXPECT_EQ(problems[0].rule, c.rule);
    }
}

TEST_F(LayoutRulesTest, WhatIsHiddenOrCoveredIsNotChecked) {
    const auto problems = Problems([](Node& root) {
        // Under an opaque backdrop: out of sight.
        Picture(root, "Left", {440, 960}, {400, 400});
        Picture(root, "Right", {640, 960}, {400, 400});
        FullScreen(root, "Modal", 0.8f);
        Picture(root, "Dialog", {540, 1000}, {600, 300});
        // A small button under a dimmer that takes the touches is out of reach.
        Button(root, "Under", {540, 400}, {60, 60});
        FullScreen(root, "Dimmer", 0.4f);
    });
    EXPECT_TRUE(problems.empty()) << Describe(problems);
}

}  // namespace
}  // namespace game
