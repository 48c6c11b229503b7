// What a screen driver of the layout check gets back: a breach of the rules is kept under the
// name of the screen it was found on, and a widget the driver cannot reach to open a screen is a
// problem too, so a screen that stopped being reachable fails the check.

#include <gtest/gtest.h>

#include "layoutcheck/ScreenCheck.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {
namespace {

TEST(ScreenCheckTest, KeepsEachProblemUnderItsScreenAndAWidgetItCannotReach) {
    engine::Input::SetScreenSize(540, 960);
    engine::Application::RegisterScene("TinyButton", [](engine::Scene& s) {
        engine::Node* root = s.CreateNode("Canvas");
        root->AddComponent<engine::Canvas>();
        auto* rt = engine::RectTransform::Create(root, "Small");
        rt->Place({0.5f, 0.5f}, {0, 0}, {60, 60});
        rt->node()->AddComponent<engine::Image>();
        rt->node()->AddComponent<engine::Button>();
    });
    ScreenCheck check({});
    check.Begin();
    check.Open("TinyButton");
    check.Check("a tiny button");
    EXPECT_FALSE(check.Tap("Missing", "the screen behind it"));
    check.End();

    ASSERT_EQ(check.findings().size(), 2u);
    EXPECT_EQ(check.findings()[0].screen, "a tiny button");
    EXPECT_EQ(check.findings()[0].problem.widget, "Small");
    EXPECT_EQ(check.findings()[0].problem.rule, "target size");
    EXPECT_EQ(check.findings()[1].screen, "the screen behind it");
    EXPECT_EQ(check.findings()[1].problem.rule, "not reached");
    EXPECT_NE(check.findings()[1].problem.figures.find("\"Missing\""), std::string::npos);
    EXPECT_EQ(check.screens(), std::vector<std::string>{"a tiny button"});
}

}  // namespace
}  // namespace game
