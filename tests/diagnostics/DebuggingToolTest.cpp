// The developer overlay on a 1080 x 1920 screen: what it draws (the overlay's command list),
// what its buttons do when tapped, that it removes itself in a player's build, and that one
// tool serves the whole run.

#include "diagnostics/DebuggingTool.h"

#include <gtest/gtest.h>

#include <string>

#include "core/EventManager.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "diagnostics/DevelopmentBuild.h"
#include "diagnostics/FPSDisplay.h"
#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/SessionCounters.h"
#include "session/UIController.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

void BuildLevel(engine::Scene& s) {
    s.CreateNode("SceneBinder")->AddComponent<SceneBinder>();
    s.CreateNode("EventManager")->AddComponent<EventManager>();
    engine::Node* n = s.CreateNode("UIController");
    n->AddComponent<engine::Canvas>();
    n->AddComponent<UIController>();
    AddDebuggingTool(s);
}

// The text drawn last with these words (a text's shadow comes before it).
const engine::GuiCommand* FindText(const std::string& text) {
    const engine::GuiCommand* found = nullptr;
    for (const engine::GuiCommand& c : engine::Gui::commands())
        if (c.kind == engine::GuiCommand::Kind::Text && c.text == text)
            found = &c;
    return found;
}

class DebuggingToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Input::SetScreenSize(kWidth, kHeight);
        engine::Application::RegisterScene("DevLevel", &BuildLevel);
        engine::Application::RegisterScene("DevOther", &BuildLevel);
        app.SetInputSource(&script);
    }
    void Open(bool development) {
        DevelopmentBuild::SetEnabled(development);
        app.LoadSceneNow("DevLevel");
        ui = app.scene()->FindObjectOfType<UIController>();
        app.RunFrame();
    }
    // Taps the centre of a rect given in overlay pixels (origin top left).
    void Tap(const engine::GuiRect& r) {
        const glm::vec2 at{r.x + r.width / 2, static_cast<float>(kHeight) - (r.y + r.height / 2)};
        const long f = app.frame() + 1;
        script.Add(f, {engine::InputEvent::Type::Down, 0, at}, false);
        script.Add(f + 1, {engine::InputEvent::Type::Up, 0, at}, false);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    engine::ScriptedInput script;
    engine::Application app;
    UIController* ui = nullptr;
};

TEST_F(DebuggingToolTest, APlayersBuildShowsNothing) {
    engine::Prefs::SetInt(PrefKeys::FPSenabled, 1);
    Open(false);
    Frames(5);
    EXPECT_EQ(engine::FindObjectOfType<DebuggingTool>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<FPSDisplay>(), nullptr);
    EXPECT_EQ(FindText("Debugging Tools"), nullptr);
    for (const engine::GuiCommand& c : engine::Gui::commands())
        EXPECT_EQ(c.text.find(" fps)"), std::string::npos) << c.text;
}

TEST_F(DebuggingToolTest, TheSwitchOpensTheWindowWhoseButtonsWork) {
    Open(true);
    const engine::GuiCommand* toggle = FindText("Debugging Tools");
    ASSERT_NE(toggle, nullptr);
    EXPECT_FLOAT_EQ(toggle->fontSize, 32.0f);
    EXPECT_EQ(FindText("Debugging Window"), nullptr);
    // The switch's frame: 400 x 100 at (width / 2 - 200, 100).
    const engine::GuiRect switchRect{340, 100, 400, 100};
    bool framed = false;
    for (const engine::GuiCommand& c : engine::Gui::commands())
        framed |= c.kind == engine::GuiCommand::Kind::Rect && c.rect.x == 340 && c.rect.y == 100 &&
                  c.rect.width == 400 && c.rect.height == 100;
    EXPECT_TRUE(framed);

    Tap(switchRect);
    ASSERT_NE(FindText("Debugging Window"), nullptr);
    EXPECT_TRUE(DebuggingTool::instance()->showMenu);
    // Four buttons of 380 x 40 at x = 10 inside the window at (340, 200).
    struct Row {
        const char* label;
        float y;
    } rows[] = {
        {"Add money", 40}, {"Add score", 90}, {"Clear All Saves", 140}, {"Show/Hide FPS", 190}};
    for (const Row& r : rows) {
        const engine::GuiCommand* label = FindText(r.label);
        ASSERT_NE(label, nullptr) << r.label;
        EXPECT_FLOAT_EQ(label->rect.x, 350.0f);
        EXPECT_FLOAT_EQ(label->rect.y, 200.0f + r.y);
        EXPECT_FLOAT_EQ(label->rect.width, 380.0f);
        EXPECT_FLOAT_EQ(label->rect.height, 40.0f);
        EXPECT_FLOAT_EQ(label->fontSize, 32.0f);
    }
    auto button = [](float y) { return engine::GuiRect{350, 200 + y, 380, 40}; };

    const float money = ui->counters->TargetMoney;
    Tap(button(40));
    EXPECT_FLOAT_EQ(ui->counters->TargetMoney, money + 100.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Money, 0.0f), money + 100.0f);
    Tap(button(90));
    EXPECT_FLOAT_EQ(ui->counters->TargetScore, 50.0f);

    // The frame-time line: 2 % of the height high (38), a font of 4 % (76), white, top left.
    Tap(button(190));
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::FPSenabled, 0), 1);
    Frames(400);  // 1/60 s held steadily
    const engine::GuiCommand* line = FindText("16.7 ms (60 fps)");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->rect.x, 0.0f);
    EXPECT_FLOAT_EQ(line->rect.y, 0.0f);
    EXPECT_FLOAT_EQ(line->rect.width, 1080.0f);
    EXPECT_FLOAT_EQ(line->rect.height, 38.0f);
    EXPECT_FLOAT_EQ(line->fontSize, 76.0f);
    EXPECT_EQ(line->color, glm::vec4(1.0f));
    EXPECT_EQ(line->align, engine::TextAlign::Left);
    EXPECT_EQ(line->valign, engine::TextVAlign::Top);

    // Clear All Saves ends the game and removes every preference, the switch's own too.
    engine::Prefs::SetInt(PrefKeys::ControlMode, 2);
    engine::Prefs::SetInt("RecordDevLevelScore", 120);
    Tap(button(140));
    EXPECT_TRUE(ui->isGameOver());
    EXPECT_TRUE(engine::Prefs::All().empty());

    Tap(button(190));  // hidden again
    EXPECT_EQ(FindText("16.7 ms (60 fps)"), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::FPSenabled, -1), 0);
    Tap(switchRect);
    EXPECT_EQ(FindText("Debugging Window"), nullptr);
}

TEST_F(DebuggingToolTest, OneToolServesTheRunAcrossScenes) {
    engine::Prefs::SetInt(PrefKeys::FPSenabled, 1);
    Open(true);
    DebuggingTool* tool = DebuggingTool::instance();
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(tool->fPSDisplay->enabled());  // shown from the start as stored
    Tap({340, 100, 400, 100});
    app.LoadSceneNow("DevOther");  // its own tool removes itself
    Frames(2);
    EXPECT_EQ(DebuggingTool::instance(), tool);
    EXPECT_EQ(app.scene()->FindObjectsOfType<DebuggingTool>().size(), 0u);
    EXPECT_EQ(app.persistent().FindObjectsOfType<DebuggingTool>().size(), 1u);
    EXPECT_NE(FindText("Debugging Window"), nullptr);  // still open
    // Its buttons act on the scene loaded now.
    UIController* other = app.scene()->FindObjectOfType<UIController>();
    tool->AddScore(50);
    EXPECT_FLOAT_EQ(other->counters->TargetScore, 50.0f);
}

TEST_F(DebuggingToolTest, TouchesOnTheOverlayLeaveTheWidgetsUnderIt) {
    Open(true);
    // A full-screen button of the play screen, like touch-to-play.
    int clicks = 0;
    engine::Node* cover = WidgetKit::Stretched(ui->node(), "TouchToPlay", true);
    WidgetKit::Panel(cover, glm::vec4(0.0f), engine::Image::Shape::Rect);
    WidgetKit::OnClick(cover, [&] { ++clicks; });
    Frames(1);
    Tap({340, 100, 400, 100});  // on the switch
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(DebuggingTool::instance()->showMenu);
    Tap({340, 600, 400, 100});  // inside the window, between its buttons
    EXPECT_EQ(clicks, 0);
    Tap({340, 1500, 400, 100});  // below it
    EXPECT_EQ(clicks, 1);
}

TEST(FPSDisplay, TheLineShowsMillisecondsAndTheRate) {
    EXPECT_EQ(FPSDisplay::Format(1.0f / 60.0f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.01667f), "16.7 ms (60 fps)");
    EXPECT_EQ(FPSDisplay::Format(1.0f / 30.0f), "33.3 ms (30 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.1f), "100.0 ms (10 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.004f), "4.0 ms (250 fps)");
    EXPECT_EQ(FPSDisplay::Format(0.0f), "0.0 ms (0 fps)");  // nothing timed yet
}

}  // namespace
}  // namespace game
