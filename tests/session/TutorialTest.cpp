// The tutorial on a small scene: registry, event bus and the session controller on a canvas,
// with the real templates. The tests raise the bus's events directly, as the field and the
// falling piece do, and step a fixed clock whose frames are longer than the game's longest
// step, so real seconds and game seconds part: a page's delay runs on the first.

#include "session/SessionMenus.h"
#include "session/Tutorial.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/SceneBinder.h"
#include "lang/AutoLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "session/TutorialPage.h"
#include "session/TutorialPreset.h"
#include "session/TutorialTemplates.h"
#include "session/UIController.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

// Half a real second per frame; the game's clock moves at most a third of a second per frame.
constexpr float kFrame = 0.5f;

void BuildScene(engine::Scene& s) {
    s.CreateNode("SceneBinder")->AddComponent<SceneBinder>();
    s.CreateNode("EventManager")->AddComponent<EventManager>();
    engine::Node* n = s.CreateNode("UIController");
    n->AddComponent<engine::Canvas>();
    n->AddComponent<UIController>();
}

Preset Page(const char* text, const char* action, int repeat, const char* templ = "Tutorial/Page") {
    return Preset{templ, text, action, repeat};
}

class TutorialTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TutorialTemplates::Register();
        engine::Application::RegisterScene("TutorialTest", &BuildScene);
        app.SetClock(std::make_unique<engine::FixedClock>(kFrame));
        app.LoadSceneNow("TutorialTest");
        ui = app.scene()->FindObjectOfType<UIController>();
        app.RunFrame();  // the level starts paused
        ui->menus->TouchToPlayBtn();
    }

    // Makes the tutorial object under the controller, as the session controller does, and
    // starts the tutorial "Test" made of `pages`.
    Tutorial* Start(std::vector<Preset> pages, const std::string& name = "Test") {
        engine::Node* made =
            engine::Instantiate(*engine::Resources::Load(TutorialTemplates::kTutorial), ui->node());
        tutorial = made->GetComponent<Tutorial>();
        tutorial->tutorials = {std::make_shared<TutorialPreset>("Test", std::move(pages))};
        tutorial->StartTutorial(name);
        return tutorial.get();
    }
    // The page shown now.
    TutorialPage* Shown() {
        if (!tutorial || tutorial->node()->childCount() == 0)
            return nullptr;
        return tutorial->node()
            ->child(tutorial->node()->childCount() - 1)
            ->GetComponent<TutorialPage>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            app.RunFrame();
    }
    static void Raise(const char* event) { EventManager::TriggerEvent(event, nullptr); }
    static bool VisualsShown(TutorialPage* page) {
        for (engine::Node* child : page->node()->children())
            if (child->activeSelf() && child->name() == "Panel")
                return true;
        return false;
    }

    engine::Application app;
    UIController* ui = nullptr;
    engine::Ref<Tutorial> tutorial;
};

TEST_F(TutorialTest, PagesOpenInOrderPauseAndCompleteOnTheirActions) {
    Start({Page("Welcome", "", 0), Page("MovePiece", "MoveBlock", 3),
           Page("RotatePiece", "RotateBlock", 1, "Tutorial/PageRoll")});
    TutorialPage* welcome = Shown();
    ASSERT_NE(welcome, nullptr);
    EXPECT_EQ(welcome->textId(), "Welcome");
    EXPECT_EQ(welcome->mainText->text(), AutoLang::getText("Tutorial", "Welcome"));
    EXPECT_EQ(welcome->progressText->text(), "1 / 3");
    EXPECT_FALSE(ui->Pause());  // the page pauses when it starts, in the next frame
    Frames(1);
    EXPECT_TRUE(ui->Pause());
    EXPECT_TRUE(VisualsShown(welcome));

    // OK: play resumes, the visuals go, and a page without an action is done; the next page
    // follows its delay in real seconds (3 frames of 0.5 s, where 1.5 game seconds take 5).
    welcome->OkBtn();
    EXPECT_FALSE(ui->Pause());
    EXPECT_FALSE(VisualsShown(welcome));
    EXPECT_TRUE(welcome->completing());
    Frames(2);
    EXPECT_EQ(Shown(), welcome);
    Frames(1);
    TutorialPage* move = Shown();
    ASSERT_NE(move, welcome);
    EXPECT_EQ(move->textId(), "MovePiece");
    EXPECT_EQ(tutorial->node()->childCount(), 1);  // the previous page is gone
    Frames(1);
    EXPECT_TRUE(ui->Pause());

    // Moves made before OK count; the third completes, not the second.
    Raise("MoveBlock");
    move->OkBtn();
    Raise("MoveBlock");
    EXPECT_EQ(move->currentEventRepeat(), 2);
    EXPECT_FALSE(move->completing());
    Raise("MoveBlock");
    EXPECT_TRUE(move->completing());
    Raise("MoveBlock");  // no longer listened to
    EXPECT_EQ(move->currentEventRepeat(), 3);
    Frames(3);
    TutorialPage* roll = Shown();
    ASSERT_NE(roll, move);
    EXPECT_EQ(roll->textId(), "RotatePiece");
    EXPECT_EQ(roll->progressText->text(), "3 / 3");
    Frames(1);
    roll->OkBtn();
    Raise("RotateBlock");

    // Completing the last page removes it and then the tutorial object.
    Frames(3);
    EXPECT_FALSE(tutorial);
    EXPECT_FALSE(ui->Pause());
}

TEST_F(TutorialTest, ACompletionWaitsForPlayAndAfterGameOverNeverComes) {
    Start({Page("MovePiece", "MoveBlock", 1), Page("RotatePiece", "RotateBlock", 1),
           Page("TurnCamera", "RotateCamera", 1)});
    Frames(1);
    TutorialPage* move = Shown();
    move->executionDelay = 0.0f;
    move->OkBtn();
    // No delay: the next page opens inside the raiser's call.
    Raise("MoveBlock");
    TutorialPage* roll = Shown();
    ASSERT_NE(roll, move);
    Frames(1);
    roll->OkBtn();
    Raise("RotateBlock");

    // The pause menu opens during the delay: the page waits for play, then one second more.
    ui->SetPause(true);
    Frames(8);
    EXPECT_EQ(Shown(), roll);
    ui->SetPause(false);
    Frames(1);
    EXPECT_EQ(Shown(), roll);
    Frames(2);  // a frame to see play again, then the second
    TutorialPage* camera = Shown();
    ASSERT_NE(camera, roll);
    Frames(1);
    camera->OkBtn();
    Raise("RotateCamera");

    // The game ends during the delay: it stays paused, and the page never completes.
    ui->GameOver();
    Frames(600);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(Shown(), camera);
    EXPECT_FALSE(camera->completed());
}

TEST_F(TutorialTest, APausePageCountsItsOwnPauseAndTheResume) {
    Start({Page("Welcome", "Pause", 2)});
    TutorialPage* page = Shown();
    Frames(1);
    EXPECT_EQ(page->currentEventRepeat(), 1);
    page->OkBtn();
    EXPECT_EQ(page->currentEventRepeat(), 2);
    EXPECT_TRUE(page->completing());
}

TEST_F(TutorialTest, AHiddenOrRemovedPageStopsListening) {
    Start({Page("MovePiece", "MoveBlock", 1)});
    TutorialPage* page = Shown();
    EventManager* bus = EventManager::instance();
    EXPECT_EQ(bus->eventDictionary->at("MoveBlock").listenerCount(), 1);
    page->node()->SetActive(false);
    Raise("MoveBlock");
    EXPECT_EQ(page->currentEventRepeat(), 0);
    EXPECT_EQ(bus->eventDictionary->at("MoveBlock").listenerCount(), 0);
    engine::Destroy(tutorial->node());
    Frames(1);
    Raise("MoveBlock");  // nothing left to call
}

TEST_F(TutorialTest, ANameWithoutATutorialShowsNothing) {
    engine::LogCapture log;
    Start({Page("Welcome", "", 0)}, "AdvancedTutorial");
    Frames(5);
    ASSERT_TRUE(tutorial);
    EXPECT_EQ(tutorial->node()->childCount(), 0);
    EXPECT_FALSE(ui->Pause());
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "No tutorial named AdvancedTutorial"), 1);
}

TEST_F(TutorialTest, PointersShowTheControlsThePageTalksAbout) {
    // A quick-drop button on the play screen; the camera buttons are hidden (not in play).
    engine::Node* drop =
        WidgetKit::Box(ui->node(), "QuickDrop", WidgetKit::kBottomRight, {-30, 30}, {165, 165});
    Start({Page("QuickDrop", "QuickDrop", 1, "Tutorial/PageDrop"),
           Page("TurnCamera", "RotateCamera", 1, "Tutorial/PageCamera")});
    Frames(1);
    TutorialPage* page = Shown();
    ASSERT_EQ(page->pointers.size(), 1u);
    engine::Node* arrow = page->pointers[0].arrow.get();
    ASSERT_TRUE(arrow->activeSelf());
    auto* canvas = ui->GetComponent<engine::Canvas>();
    const engine::UiRect target = canvas->ScreenRectOf(drop);
    const engine::UiRect shown = canvas->ScreenRectOf(arrow);
    EXPECT_NEAR(shown.centre().x, target.centre().x, 1.0f);
    EXPECT_GT(shown.y, target.y + target.height);  // just above it
    EXPECT_LT(shown.y, target.y + target.height + 60.0f);
    page->OkBtn();
    EXPECT_FALSE(arrow->activeSelf());
    Raise("QuickDrop");
    Frames(4);
    TutorialPage* camera = Shown();
    ASSERT_NE(camera, page);
    for (const auto& p : camera->pointers)
        EXPECT_FALSE(p.arrow->activeSelf()) << p.target;  // nothing of that name is shown
}

}  // namespace
}  // namespace game
