// The layout check finds what a player would see as broken: widgets drawn over each other, a
// text too long or too small for its box, a widget off the screen, a button too small to press.
// A child inside its panel, a full-screen backdrop and what an opaque backdrop hides are fine.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTesting.h"

namespace engine {
namespace {

// Builds small widget trees on a canvas and compares the messages of the layout check with what a
// player would notice. SetUp loads a scene that holds just the canvas and keeps its node in root;
// each test then adds widgets and calls Problems, which runs a frame before it asks for the list.
// Later siblings are drawn over earlier ones, so the order of creation matters.
class LayoutProblemsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::SetScreenSize(540, 960);
        // Registration has to come before the load, which finds the scene by name; root is a node
        // of that scene and is good only while it stays loaded.
        Application::RegisterScene(
            "LayoutTest", [](Scene& s) { s.CreateNode("Canvas")->AddComponent<Canvas>(); });
        app.LoadSceneNow("LayoutTest");
        root = app.scene()->FindNode("Canvas");
    }
    Node* Box(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
        RectTransform* rt = RectTransform::Create(parent, name);
        rt->Place({0.5f, 0.5f}, pos, size);
        return rt->node();
    }
    Image* Picture(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size) {
        auto* img = Box(parent, name, pos, size)->AddComponent<Image>();
        img->color = glm::vec4(1.0f);
        return img;
    }
    Text* Label(Node* parent, const char* name, glm::vec2 pos, glm::vec2 size, float font,
                const char* text) {
        auto* t = Box(parent, name, pos, size)->AddComponent<Text>();
        t->fontSize = font;
        // Without wrapping, an overlong text runs past the side of its box instead of breaking
        // into more lines.
        t->wrap = false;
        t->SetText(text);
        return t;
    }
    std::vector<std::string> Problems() {
        app.RunFrame();
        return UiTesting::LayoutProblems();
    }
    static bool Mentions(const std::vector<std::string>& problems, const std::string& part) {
        // A plain substring search, so the tests pin the widget and the kind of problem but not
        // the whole sentence.
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos)
                return true;
        return false;
    }

    Application app;
    Node* root = nullptr;
};

TEST_F(LayoutProblemsTest, ChildrenInPanelsAndSeparateWidgetsAreTidy) {
    Image* panel = Picture(root, "Panel", {0, 0}, {800, 400});
    // Icon spans x -310 to -190 and Caption -100 to 300, both inside the panel's -400 to 400 and
    // 90 apart.
    Picture(panel->node(), "Icon", {-250, 0}, {120, 120});
    Label(panel->node(), "Caption", {100, 0}, {400, 100}, 48, "Hello");
    Picture(root, "Other", {0, 600}, {400, 200})->node()->AddComponent<Button>();
    RectTransform::Create(root, "Dimmer")->Stretch();
    root->child(root->childCount() - 1)->AddComponent<Image>()->color = glm::vec4(0, 0, 0, 0.5f);
    EXPECT_TRUE(Problems().empty());
}

TEST_F(LayoutProblemsTest, FindsOverlapsOverflowSmallTextsAndSmallButtons) {
    // Left spans x -300 to 100 and Right -100 to 300, so they share a strip 200 wide.
    Picture(root, "Left", {-100, 0}, {400, 400});
    Picture(root, "Right", {100, 0}, {400, 400});
    Label(root, "Long", {0, 500}, {200, 80}, 48, "A text far too long for its box");
    Label(root, "Tiny", {0, -500}, {400, 80}, 16, "tiny");
    Picture(root, "Edge", {500, -800}, {300, 300});
    Picture(root, "Small", {-400, 700}, {60, 60})->node()->AddComponent<Button>();
    const std::vector<std::string> p = Problems();
    EXPECT_TRUE(Mentions(p, "Left: image")) << "overlap";
    EXPECT_TRUE(Mentions(p, "overlaps Right")) << "overlap";
    EXPECT_TRUE(Mentions(p, "Long: text")) << "overflow";
    EXPECT_TRUE(Mentions(p, "Tiny: text \"tiny\" drawn at 16")) << "small text";
    EXPECT_TRUE(Mentions(p, "Edge: image")) << "off screen";
    EXPECT_TRUE(Mentions(p, "Small: touch target 60")) << "small button";
}

TEST_F(LayoutProblemsTest, WhatAnOpaqueBackdropCoversIsOutOfSight) {
    Picture(root, "Left", {-100, 0}, {400, 400});
    Picture(root, "Right", {100, 0}, {400, 400});
    RectTransform::Create(root, "Modal")->Stretch();
    root->child(root->childCount() - 1)->AddComponent<Image>()->color = glm::vec4(0, 0, 0, 0.8f);
    // Created after Modal and so drawn on top of it. It spans x -300 to 300, right over Left and
    // Right, which would count as overlaps if the backdrop at alpha 0.8 did not hide them.
    Picture(root, "Dialog", {0, 0}, {600, 300});
    EXPECT_TRUE(Problems().empty());
}

}  // namespace
}  // namespace engine
