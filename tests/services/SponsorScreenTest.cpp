// The sponsor screen that stands for a rewarded video on a desktop: it runs its few seconds and
// answers Finished, offers its skip button only after the shortest viewing, answers Skipped
// for it, and keeps touches from what is under it.

#include "services/SponsorScreen.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTesting.h"

namespace game {
namespace {

class SponsorScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Input::SetScreenSize(540, 960);
        engine::Canvas::ResetInput();
        engine::Application::RegisterScene("Below", [](engine::Scene& s) {
            engine::Node* root = s.CreateNode("Canvas");
            root->AddComponent<engine::Canvas>();
            engine::RectTransform::Create(root, "Under")->Stretch();
            engine::Node* under = root->child(0);
            under->AddComponent<engine::Image>();
            under->AddComponent<engine::Button>()->onClick.AddListener([] { ++pressedUnder; });
        });
        pressedUnder = 0;
        app.AddInputSource(&script);
        app.LoadSceneNow("Below");
        app.RunFrame();
    }
    SponsorScreen* Present(SponsorScreen::Outcome forced) {
        return SponsorScreen::Present(forced, [this](engine::ShowResult r) { result = r; });
    }
    // Runs frames until the screen answers (at most `seconds`); the seconds it took.
    float RunUntilAnswered(float seconds) {
        int frames = 0;
        while (!result && frames < static_cast<int>(seconds * 60.0f)) {
            app.RunFrame();
            ++frames;
        }
        return static_cast<float>(frames) / 60.0f;
    }

    static inline int pressedUnder = 0;
    engine::ScriptedInput script;
    engine::Application app;
    std::optional<engine::ShowResult> result;
};

TEST_F(SponsorScreenTest, RunsToTheEndAsAFinishedViewing) {
    const engine::Ref<SponsorScreen> screen = Present(SponsorScreen::Outcome::Viewer);
    ASSERT_TRUE(screen);
    screen->Skip();  // too early: nothing happens
    app.RunFrame();
    EXPECT_FALSE(result);
    EXPECT_FALSE(screen->skipButton->activeSelf());
    // A tap on the game under the screen does not reach it.
    engine::InputEvent down{engine::InputEvent::Type::Down, 0, {270.0f, 700.0f}};
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::Up;
    script.Add(app.frame() + 1, down, false);
    script.Add(app.frame() + 2, up, false);
    const float took = RunUntilAnswered(10.0f);
    EXPECT_EQ(result, engine::ShowResult::Finished);
    EXPECT_NEAR(took, 5.0f, 0.1f);
    EXPECT_FALSE(screen);  // the screen has gone
    EXPECT_EQ(pressedUnder, 0);
}

TEST_F(SponsorScreenTest, SkipButtonComesAfterTheShortestViewingAndSkips) {
    SponsorScreen* screen = Present(SponsorScreen::Outcome::Viewer);
    const engine::Ref<engine::Node> skip = screen->skipButton;
    for (int i = 0; i < 2 * 60 + 5; ++i)
        app.RunFrame();
    ASSERT_TRUE(skip && skip->activeInHierarchy());
    EXPECT_FALSE(result);
    ASSERT_TRUE(engine::UiTesting::Tap(script, app.frame() + 1, skip.get()));
    RunUntilAnswered(1.0f);
    EXPECT_EQ(result, engine::ShowResult::Skipped);
}

TEST_F(SponsorScreenTest, AForcedSkipSkipsAsSoonAsAllowed) {
    Present(SponsorScreen::Outcome::Skip);
    const float took = RunUntilAnswered(10.0f);
    EXPECT_EQ(result, engine::ShowResult::Skipped);
    EXPECT_NEAR(took, 2.0f, 0.1f);
}

}  // namespace
}  // namespace game
