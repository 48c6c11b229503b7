// The small widgets of the menus on a small scene: stars against thresholds, the star scores,
// the status line's messages, tooltips on screen, and the offer of the tutorial.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/NumberText.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/GameText.h"
#include "session/Stars.h"
#include "session/StarsRequired.h"
#include "session/TutorialLauncher.h"
#include "session/TutorialStart.h"
#include "ui/AnimPresets.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

// Builds each widget by hand under a scene that holds just a canvas, drives it with direct calls
// and counted frames, and reads the result back from nodes, texts, the log and the preferences.
// Every test gets its own application and scene, with root pointing at the canvas. The preference
// store, the language and the resource registry are reached through static calls and so outlive a
// test, which is why setup sets the first two again and the tutorial test puts the registry back
// itself.
class MenuWidgetsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Prefs::SetStore(nullptr);
        // English is fixed because some expectations are literal, such as ": 59 s" and "Pause",
        // while others ask AutoLang for the same text the widget should show.
        AutoLang::SetLanguage(AutoLang::GameLanguage::English);
        engine::Application::RegisterScene("Widgets", [](engine::Scene& s) {
            s.CreateNode("Canvas")->AddComponent<engine::Canvas>();
        });
        app.LoadSceneNow("Widgets");
        root = app.scene()->FindNode("Canvas");
    }
    // Timed tests count 60 frames to the second, so Run(30) stands for half a second.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
    }
    engine::Text* AddText(engine::Node* parent, const char* name) {
        return engine::RectTransform::Create(parent, name)->node()->AddComponent<engine::Text>();
    }
    engine::Application app;
    engine::Node* root = nullptr;
};

TEST_F(MenuWidgetsTest, StarsLightForEveryThresholdTheScoreReaches) {
    auto* stars = root->AddChild("Stars")->AddComponent<Stars>();
    for (int i = 0; i < 3; ++i) {
        engine::Node* star = stars->node()->AddChild("Star" + std::to_string(i));
        star->AddComponent<engine::Image>();
        // Stars start inactive, so one found active later was lit by InitializeStar.
        star->SetActive(false);
        stars->stars[static_cast<size_t>(i)] = star;
    }
    auto* required = stars->node()->AddChild("Required")->AddComponent<StarsRequired>();
    required->star1Text = AddText(required->node(), "A");
    required->star2Text = AddText(required->node(), "B");
    required->star3Text = AddText(required->node(), "C");
    stars->starsRequired = required;
    const std::vector<float> thresholds{100.0f, 200.0f, 300.5f};
    // A score equal to a threshold earns its star: 99.9 gives none and 100 gives one. 250 passes
    // 100 and 200, so two. 300.5 has an exact float value, which makes the equality case
    // dependable, and a score far above the last threshold still earns three.
    const std::pair<float, int> cases[] = {{0.0f, 0},   {99.9f, 0},  {100.0f, 1},
                                           {250.0f, 2}, {300.5f, 3}, {1e6f, 3}};
    for (auto [score, lit] : cases) {
        stars->InitializeStar(score, thresholds);
        EXPECT_EQ(stars->earned(), lit) << score;
    }
    // The last case lit all three stars, so this call also shows that a lower score turns the
    // third one off again.
    stars->InitializeStar(250.0f, thresholds);
    EXPECT_TRUE(stars->stars[0]->activeSelf() && stars->stars[1]->activeSelf());
    EXPECT_FALSE(stars->stars[2]->activeSelf());
    EXPECT_EQ(required->star1Text->text(), "100");  // whole numbers without decimals
    EXPECT_EQ(required->star3Text->text(), "300.5");

    stars->SetAlpha(0.25f);  // inactive stars too
    EXPECT_FLOAT_EQ(stars->stars[2]->GetComponent<engine::Image>()->alpha(), 0.25f);

    // The capture begins here, so the count covers the call with the short list. 500 reaches the
    // single threshold of 100, which gives one star and one warning rather than one for each
    // missing threshold.
    engine::LogCapture log;
    stars->InitializeStar(500.0f, {100.0f});  // too few thresholds: the rest stay off
    EXPECT_EQ(stars->earned(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "star thresholds"), 1);
}

TEST_F(MenuWidgetsTest, StarScoresShowAndHideByTheirFlag) {
    engine::Node* n = root->AddChild("Required");
    n->AddComponent<engine::Animator>(AnimPresets::ShowHideByBool("Show", true));
    auto* required = n->AddComponent<StarsRequired>();
    EXPECT_TRUE(required->shown());
    // From shown, the call without an argument goes to hidden. No frame is run between the calls,
    // so shown() has to follow the request at once and not the progress of the animation.
    required->ShowOrHideAuto();
    EXPECT_FALSE(required->shown());
    required->ShowOrHide(true);
    EXPECT_TRUE(required->shown());
}

TEST_F(MenuWidgetsTest, NumbersInTheGeneralFormat) {
    // Seven significant digits are kept: 1234567 is written out, while 12345678 has eight and
    // rounds to 1.234568E+07. On the small side 0.0001 stays plain and 0.00001 turns to an
    // exponent, which has at least two digits. Negative zero loses its sign.
    const std::pair<float, const char*> cases[] = {{42.0f, "42"},
                                                   {63.5f, "63.5"},
                                                   {0.0f, "0"},
                                                   {-0.0f, "0"},
                                                   {-5.0f, "-5"},
                                                   {1234567.0f, "1234567"},
                                                   {12345678.0f, "1.234568E+07"},
                                                   {0.0001f, "0.0001"},
                                                   {0.00001f, "1E-05"},
                                                   {2.5e-7f, "2.5E-07"}};
    for (auto [value, text] : cases)
        EXPECT_EQ(NumberText::General(value), text) << value;
}

TEST_F(MenuWidgetsTest, StatusLineToggledByEachMessage) {
    engine::Text* widget = AddText(root, "Status");
    // Off to begin with, so that the first message toggles the line on.
    widget->SetEnabled(false);
    auto* status = widget->node()->AddComponent<GameText>();
    // Under a minute the text has seconds alone. From a minute on it is split: 125 is 2 * 60 + 5,
    // shown as "2 m 5 s".
    status->Time(59);
    EXPECT_TRUE(widget->enabled());
    EXPECT_EQ(widget->text(), AutoLang::getText("Game", "Time") + ": 59 s");
    EXPECT_EQ(status->ID, "Time");
    EXPECT_EQ(status->Group, "Game");
    status->Time(125);  // the second call hides it, with the new text set
    EXPECT_FALSE(widget->enabled());
    EXPECT_EQ(widget->text(), AutoLang::getText("Game", "Time") + ": 2 m 5 s");
    status->Distance(42, true);
    EXPECT_EQ(widget->text(), AutoLang::getText("Game", "Distance") + ": 42%");

    // Distance was the third message and left the line on. Hiding it here lets the next Pause
    // toggle it on and the one after toggle it off.
    status->DelText();
    status->Pause();
    EXPECT_TRUE(status->shown());
    EXPECT_EQ(widget->text(), "Pause");
    status->Pause();
    EXPECT_FALSE(status->shown());
    status->DelText();  // hides only
    EXPECT_FALSE(status->shown());

    // The order of arguments differs: SetText takes the ID and then the group, getText the group
    // and then the ID.
    status->SetText("Copied", "Tooltips");
    EXPECT_EQ(widget->text(), AutoLang::getText("Tooltips", "Copied"));
    EXPECT_EQ(status->ID, "Pause");  // SetText leaves the fields alone
}

// A message area with a template whose closing animation is short.
Tooltips* AddTooltips(engine::Node* root) {
    engine::Node* area = engine::RectTransform::Create(root, "Tooltips")->node();
    auto* tips = area->AddComponent<Tooltips>();
    // Messages become children of this node, which is how the tests find them by child index and
    // count them.
    tips->CanvasObj = area;
    tips->MSGPrefab = {
        "Tooltip", [](engine::Node& m) {
            engine::RectTransform::Of(&m)->Place({0.5f, 1.0f}, {0, -400}, {900, 100});
            AnimPresets::PrepareFade(&m);
            // The text has to be the message's first child, since the tests read it through
            // child(0).
            engine::RectTransform::Create(&m, "Text")->node()->AddComponent<engine::Text>();
            m.AddComponent<engine::Animator>(AnimPresets::Message("Start", Tooltips::kClosedEvent));
        }};
    return tips;
}

TEST_F(MenuWidgetsTest, TooltipsStayTheirTimeInRowsOfTheirOwnAndGo) {
    Tooltips* tips = AddTooltips(root);
    app.RunFrame();
    ASSERT_EQ(Tooltips::Instance(), tips);
    tips->Show("one");  // a second by default
    // Half of the first message's second passes, so both messages are up together and need
    // separate rows.
    Run(30);
    tips->Show("two", 3.0f);
    engine::Node* first = tips->node()->child(0);
    engine::Node* second = tips->node()->child(1);
    EXPECT_EQ(first->child(0)->GetComponent<engine::Text>()->text(), "one");
    EXPECT_EQ(second->child(0)->GetComponent<engine::Text>()->text(), "two");
    // Y grows upwards, so the second row has the smaller value. The gap must exceed 90 for
    // messages 100 high.
    EXPECT_LT(second->GetComponent<engine::RectTransform>()->anchoredPosition.y,
              first->GetComponent<engine::RectTransform>()->anchoredPosition.y - 90.0f);
    EXPECT_EQ(tips->shownCount(), 2);
    // Now 90 frames after "one" appeared: its 60 are over and the other 30 leave room for the
    // closing animation. "two" has used 60 of its 180.
    Run(60);  // "one" has had its second and closed
    EXPECT_EQ(tips->shownCount(), 1);
    tips->Show("three", 3.0f);  // takes the first row again
    // With "one" gone, "two" has moved to child 0 and "three" is child 1. The template's own
    // height of -400 marks the first row.
    EXPECT_FLOAT_EQ(
        tips->node()->child(1)->GetComponent<engine::RectTransform>()->anchoredPosition.y, -400.0f);
    tips->Show("four", 3.0f);  // both rows taken: the oldest ("two") gives its row up
    Run(30);
    EXPECT_EQ(tips->shownCount(), 2);
    // Five seconds outlast the three given to "three" and "four" and their closing. The child
    // count shows that the nodes are removed as well, not just hidden.
    Run(300);
    EXPECT_EQ(tips->shownCount(), 0);
    EXPECT_EQ(tips->node()->childCount(), 0);
}

TEST_F(MenuWidgetsTest, TooltipsWithoutAMessageAreaAreLogged) {
    engine::LogCapture log;
    Tooltips::Say("nobody sees this");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "nobody sees this"), 1);
}

// A tutorial that records what it was asked to start.
struct ProbeTutorial : engine::Component, TutorialStart {
    void ResumeTutorial(const std::string& name, int) override { StartTutorial(name); }
    std::optional<int> PageInProgress() const override { return std::nullopt; }
    // Static because the launcher makes the component from the template, and the test needs the
    // record without holding the instance. It keeps its entries between tests, so it is cleared
    // before use.
    static inline std::vector<std::string> started;
    void StartTutorial(const std::string& name) override { started.push_back(name); }
};

TEST_F(MenuWidgetsTest, TutorialIsOfferedOnceTheDelayHasPassedAndPlayRuns) {
    // The real template, when an earlier suite of the process registered it, is put back after.
    std::optional<engine::Prefab> real;
    // Copied by value, so the template outlasts the Unregister that follows.
    if (engine::Resources::Has(TutorialLauncher::kTemplate))
        real = *engine::Resources::Load(TutorialLauncher::kTemplate);
    engine::Resources::Unregister(TutorialLauncher::kTemplate);

    auto* launcher = root->AddComponent<TutorialLauncher>();
    // Without a template nothing is made and nothing is said.
    {
        engine::LogCapture log;
        launcher->CreateTutorial("SimpleTutorial");
        EXPECT_EQ(launcher->tutorial(), nullptr);
        EXPECT_TRUE(log.entries().empty());
    }
    // Registered after the launcher was added and had already been asked once, so the template
    // must be looked up at each request.
    engine::Resources::Register(TutorialLauncher::kTemplate, {"Tutorial", [](engine::Node& n) {
                                                                  n.AddComponent<ProbeTutorial>();
                                                              }});
    ProbeTutorial::started.clear();
    launcher->StartTutorialWithDelay("SimpleTutorial", 4.0f);
    // Read before any frame has run: the preference is written when the offer is made, not when
    // the tutorial starts.
    EXPECT_EQ(engine::Prefs::GetInt(std::string(PrefKeys::SimpleTutorial), 0), 1);  // at once
    // Four seconds are 240 frames. Nothing may start by frame 230, and by frame 250 the tutorial
    // must have started, which leaves ten frames of slack on either side.
    Run(4 * 60 - 10);
    EXPECT_TRUE(ProbeTutorial::started.empty());
    Run(20);
    EXPECT_EQ(ProbeTutorial::started, std::vector<std::string>{"SimpleTutorial"});
    ASSERT_NE(launcher->tutorial(), nullptr);
    EXPECT_EQ(launcher->tutorial()->parent(), root);

    // A new offer removes the tutorial already there.
    const engine::Ref<engine::Node> old = launcher->tutorial();
    launcher->StartTutorialWithDelay("SimpleTutorial", 1.0f);
    app.RunFrame();
    EXPECT_FALSE(old);
    // Done even when there is no earlier template to restore, so that the probe does not stay
    // registered for later suites.
    engine::Resources::Unregister(TutorialLauncher::kTemplate);
    if (real)
        engine::Resources::Register(TutorialLauncher::kTemplate, *real);
}

}  // namespace
}  // namespace game
