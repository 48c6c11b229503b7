// Fader timing and its state machine, driven by the real frame loop at 1/60 s frames.

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "session/ScreenFader.h"

namespace {

using engine::Application;
using game::FadeState;
using game::ScreenFader;

class ScreenFaderTest : public ::testing::Test {
  protected:
    ScreenFader* Make(float speed, float inDelay, float outDelay, FadeState initial) {
        Application::RegisterScene("FaderTarget", [](engine::Scene&) {});
        Application::RegisterScene("Fader", [=](engine::Scene& s) {
            auto* f = s.CreateNode("fader")->AddComponent<ScreenFader>();
            f->fadeSpeed = speed;
            f->fromInDelay = inDelay;
            f->fromOutDelay = outDelay;
            f->fadeState = initial;
        });
        app.LoadSceneNow("Fader");
        return app.scene()->FindObjectOfType<ScreenFader>();
    }
    // Frames until the scene changes (the load happens at the end of the frame that asked).
    int FramesUntilLoad(int limit) {
        for (int i = 1; i <= limit; ++i) {
            app.RunFrame();
            if (app.sceneName() == "FaderTarget")
                return i;
        }
        return -1;
    }
    Application app;
};

TEST_F(ScreenFaderTest, StartsCoveredAndUncoversWithHolds) {
    // Speed 2, hold 0.5 in each direction: black 0.25 s, clearing 0.5 s, clear hold 0.25 s.
    ScreenFader* f = Make(2.0f, 0.5f, 0.5f, FadeState::Out);
    EXPECT_FLOAT_EQ(f->fadeBalance, 1.5f);
    int frames = 0;
    while (f->fadeState != FadeState::OutEnd && frames < 200) {
        app.RunFrame();
        ++frames;
    }
    // 2 balance units at 2/s = 1 s = 60 frames, reached when the balance falls below -0.5.
    EXPECT_NEAR(frames, 61, 1);
    EXPECT_FLOAT_EQ(f->fadeBalance, -0.5f);
}

TEST_F(ScreenFaderTest, FadeToBlackLoadsOnceAfterPassingTop) {
    ScreenFader* f = Make(1.0f, 0.0f, 0.0f, FadeState::OutEnd);
    app.RunFrame();  // clamps from the covered start: InEnd at top, then OutEnd is re-set below
    f->fadeBalance = 0.0f;
    f->fadeState = FadeState::In;
    f->SetSceneToLoad("FaderTarget");
    // 1 s to pass 1.0 at 1/60 s per frame, then the next frame finds it above top and asks.
    int frames = FramesUntilLoad(200);
    EXPECT_NEAR(frames, 61, 1);
}

TEST_F(ScreenFaderTest, FadeWithoutSceneStaysBlackUntilOut) {
    ScreenFader* f = Make(4.0f, 0.0f, 0.0f, FadeState::In);
    for (int i = 0; i < 30; ++i)
        app.RunFrame();
    EXPECT_EQ(f->fadeState, FadeState::InEnd);
    EXPECT_FLOAT_EQ(f->fadeBalance, 1.0f);
    EXPECT_EQ(app.sceneName(), "Fader");
    f->fadeState = FadeState::Out;
    for (int i = 0; i < 30; ++i)
        app.RunFrame();
    EXPECT_EQ(f->fadeState, FadeState::OutEnd);
}

TEST_F(ScreenFaderTest, DrawnAlphaLagsOneFrameAndIsClamped) {
    ScreenFader* f = Make(6.0f, 0.0f, 0.0f, FadeState::Out);
    app.RunFrame();
    EXPECT_FLOAT_EQ(f->fadeColor.a, 1.0f);  // the balance before this frame's change
    EXPECT_NEAR(f->fadeBalance, 0.9f, 1e-5);
    app.RunFrame();
    EXPECT_NEAR(f->fadeColor.a, 0.9f, 1e-5);
    // The overlay draws the fader in front of default-depth drawing.
    const auto& cmds = engine::Gui::commands();
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back().depth, -2);
    EXPECT_NEAR(cmds.back().color.a, 0.9f, 1e-5);
    EXPECT_EQ(cmds.back().rect.width, static_cast<float>(engine::Input::screenWidth()));
}

TEST_F(ScreenFaderTest, InAgainWhileInEndRequestsLoadAgain) {
    ScreenFader* f = Make(6.0f, 0.0f, 0.0f, FadeState::InEnd);
    app.RunFrame();
    EXPECT_EQ(f->fadeState, FadeState::InEnd);
    f->SetSceneToLoad("FaderTarget");
    f->fadeState = FadeState::In;
    // Frame 1 pushes the balance above top; frame 2 finds it there and asks for the load.
    EXPECT_EQ(FramesUntilLoad(5), 2);
}

TEST_F(ScreenFaderTest, FadeToSceneGoesThroughTheFaderOrLoadsAtOnce) {
    ScreenFader* f = Make(6.0f, 0.0f, 0.0f, FadeState::OutEnd);
    app.RunFrame();
    ScreenFader::FadeToScene(f, "FaderTarget");
    EXPECT_EQ(f->fadeState, FadeState::In);
    EXPECT_EQ(f->sceneToLoad(), "FaderTarget");
    EXPECT_EQ(app.sceneName(), "Fader");  // the fade comes first
    EXPECT_GT(FramesUntilLoad(30), 5);

    // A scene without a fader changes at the end of the frame that asked.
    app.LoadSceneNow("Fader");
    ScreenFader::FadeToScene(nullptr, "FaderTarget");
    EXPECT_EQ(FramesUntilLoad(1), 1);
}

}  // namespace
