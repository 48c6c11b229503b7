// The session controller on a small scene: registry, level setting, event bus and the
// controller with its texts; no well, so only the controller's own behaviour is seen.

#include "session/UIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/LevelSetting.h"
#include "core/SceneBinder.h"
#include "persistence/PrefKeys.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "session/DownMenuButtons.h"
#include "session/GameOverPanel.h"
#include "session/PauseArgs.h"
#include "ui/AnimPresets.h"

namespace game {
namespace {

struct Fixture {
    static inline float levelMultiplier = 1.0f;
    static void Build(engine::Scene& s) {
        engine::Node* level = s.CreateNode("SceneBinder");
        auto* setting = level->AddComponent<LevelSetting>();
        setting->moneyBonusMultiplier = levelMultiplier;
        level->AddComponent<SceneBinder>()->_levelSetting = setting;
        s.CreateNode("EventManager")->AddComponent<EventManager>();
        engine::Node* n = s.CreateNode("UIController");
        auto* ui = n->AddComponent<UIController>();
        ui->TextScore = n->AddChild("TextScore")->AddComponent<engine::Text>();
        ui->TextScore->fontSize = 72.0f;
        ui->TextMoney = n->AddChild("TextMoney")->AddComponent<engine::Text>();
        engine::Node* time = n->AddChild("TimeToEnd");
        ui->timeToEndText = time->AddComponent<engine::Text>();
        time->AddComponent<engine::Animator>(
            game::AnimPresets::Pulse("Alert", glm::vec4(1.0f), glm::vec4(1, 0, 0, 1)));
    }
};

class UIControllerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Fixture::levelMultiplier = 1.0f;
        engine::Application::RegisterScene("UiTest", &Fixture::Build);
    }
    UIController* Open() {
        app.LoadSceneNow("UiTest");
        ui = app.scene()->FindObjectOfType<UIController>();
        return ui;
    }
    // A game-over panel with the widgets the tests read, on the controller.
    GameOverPanel* AddPanel() {
        engine::Node* n = ui->node()->AddChild("GameOverMenu");
        n->SetActive(false);
        auto* panel = n->AddComponent<GameOverPanel>();
        panel->bigScore = n->AddChild("BigScore")->AddComponent<engine::Text>();
        panel->highScore = n->AddChild("HighScore")->AddComponent<engine::Text>();
        panel->newRecord = n->AddChild("NewRecord");
        panel->newRecord->SetActive(false);
        panel->doYouLike = ui->node()->AddChild("DoYouLike");
        panel->doYouLike->SetActive(false);
        ui->gameOverPanel = panel;
        return panel;
    }
    void ListenToPause() {
        EventManager::StartListening(
            "Pause",
            EventListener::Make(static_cast<const void*>(this), "pause",
                                [this](engine::Object* sender, const EventArgs& a) {
                                    EXPECT_EQ(sender, ui);
                                    pauses.push_back(std::any_cast<PauseArgs>(a).PauseValue);
                                }));
    }
    engine::Application app;
    UIController* ui = nullptr;
    std::vector<bool> pauses;
};

TEST_F(UIControllerTest, PauseIsAnnouncedOnEveryWrite) {
    Open();
    ListenToPause();
    EXPECT_TRUE(ui->Pause());
    app.RunFrame();  // the start step pauses the game
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    ui->SetPause(true);  // the same value is announced again
    ui->TouchToPlayBtn();
    ui->SetPause(false);
    EXPECT_EQ(pauses, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(ui->Pause());
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastLoadedLevel, ""), "UiTest");
}

TEST_F(UIControllerTest, ScoreTextChasesTheTargetAndSwellsWhileClimbing) {
    Open();
    app.RunFrame();
    ui->AddScore(100.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->displayedScore(), 5.0f);  // 5 % of the gap per frame
    EXPECT_EQ(ui->TextScore->text(), "5");
    EXPECT_FLOAT_EQ(ui->TextScore->fontSize, 82.0f);
    app.RunFrame();  // 5 + 95 * 0.05 = 9.75, shown as 10 (within 0.3 of it)
    EXPECT_EQ(ui->TextScore->text(), "10");
    for (int i = 0; i < 400; ++i)
        app.RunFrame();
    EXPECT_FLOAT_EQ(ui->TextScore->fontSize, 72.0f);
    EXPECT_EQ(ui->TextScore->text(), "100");
    EXPECT_LE(100.0f - ui->displayedScore(), 0.1f);

    // A gap of 0.1 or less is not animated: the text stays.
    const float shown = ui->displayedScore();
    ui->TargetScore = shown + 0.1f;
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->displayedScore(), shown);
    EXPECT_FLOAT_EQ(ui->TextScore->fontSize, 72.0f);
}

TEST_F(UIControllerTest, DisplayedValueShowsTheNextIntegerWithinPointThree) {
    const std::pair<float, long long> cases[] = {{0.0f, 0},  {4.29f, 4},    {4.3f, 5},
                                                 {4.99f, 5}, {99.95f, 100}, {12345.2f, 12345}};
    for (auto [value, shown] : cases)
        EXPECT_EQ(UIController::DisplayValue(value), shown) << value;
}

TEST_F(UIControllerTest, RemainingTimeTextAndAlert) {
    Open();
    app.RunFrame();
    const std::pair<float, const char*> cases[] = {
        {75.9f, "01:15"},  {59.99f, "00:59"},  {600.0f, "10:00"},  {0.0f, "00:00"},
        {-0.01f, "00:00"}, {3599.5f, "59:59"}, {-65.0f, "-01:-05"}};
    for (auto [time, text] : cases) {
        ui->SetTimeToEnd(time);
        EXPECT_EQ(ui->timeToEndText->text(), text) << time;
    }
    ui->SetTimeToEnd(10.0f);
    EXPECT_TRUE(ui->timeToEndAnim->GetBool("Alert"));
    ui->SetTimeToEnd(10.01f);
    EXPECT_FALSE(ui->timeToEndAnim->GetBool("Alert"));
}

TEST_F(UIControllerTest, MoneyIsStoredAtOnceWithBothMultipliers) {
    Fixture::levelMultiplier = 2.0f;
    Open();
    app.RunFrame();
    // No balance stored yet: it starts at 0 and is written.
    ASSERT_TRUE(engine::Prefs::GetFloat(PrefKeys::Money).has_value());
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 0.0f);

    ui->AddMoney(0.0f);
    ui->AddMoney(-5.0f);
    EXPECT_FLOAT_EQ(ui->TargetMoney, 0.0f);
    EXPECT_FLOAT_EQ(ui->moneyReceived, 0.0f);

    ui->MoneyMultiplier = 1.3f;
    ui->AddMoneyWithBonuses(10.0f);  // 1.3 x 10 x 2
    EXPECT_FLOAT_EQ(ui->TargetMoney, 26.0f);
    EXPECT_FLOAT_EQ(ui->moneyReceived, 26.0f);
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 26.0f);  // before any frame
}

TEST_F(UIControllerTest, StoredBalanceIsReadAtStartAndDisplayChasesIt) {
    engine::Prefs::SetFloat(PrefKeys::Money, 40.0f);
    Open();
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->TargetMoney, 40.0f);
    ui->AddMoney(20.0f);
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 60.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->displayedMoney(), 41.0f);
    EXPECT_EQ(ui->TextMoney->text(), "41");
}

TEST_F(UIControllerTest, ShareTextFillsItsPlacesLiterally) {
    EXPECT_EQ(DownMenuButtons::FormatRecordText("{1}: {0}! {2} {0}", 120, "Tower", "page"),
              "Tower: 120! page 120");
    // Marks inside the values are not filled again, and braces of other kinds stay.
    EXPECT_EQ(DownMenuButtons::FormatRecordText("{1} {2} {x}", 5, "{2}", "p"), "{2} p {x}");
}

TEST_F(UIControllerTest, GameOverKeepsTheRecordOncePerGame) {
    struct Case {
        std::optional<int> stored;
        float score;
        int record;
        bool badge;
    };
    const Case cases[] = {
        {std::nullopt, 150.0f, 150, false},  // first game of the level: stored, no badge
        {150, 150.9f, 150, false},           // equal integer part: no new record
        {150, 250.0f, 250, true},
    };
    for (const Case& c : cases) {
        engine::Prefs::SetStore(nullptr);
        if (c.stored)
            engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), *c.stored);
        Open();
        app.RunFrame();
        GameOverPanel* panel = AddPanel();
        ui->TouchToPlayBtn();
        ui->TargetScore = c.score;
        ui->GameOver();
        EXPECT_TRUE(ui->Pause());
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::RecordKey("UiTest"), -1), c.record);
        EXPECT_EQ(panel->newRecord->activeSelf(), c.badge) << c.score;
        EXPECT_EQ(UIController::GetGamesPlayed(), 1);
    }
}

TEST_F(UIControllerTest, RatingPromptComesOnceAfterANewRecordOverTwoHundred) {
    struct Case {
        std::optional<int> stored;
        bool askedBefore;
        float score;
        bool prompt;
    };
    const Case cases[] = {
        {150, false, 250.0f, true},
        {150, true, 300.0f, false},            // asked once already: the badge only
        {100, false, 200.0f, false},           // a record of exactly 200 is not over 200
        {std::nullopt, false, 500.0f, false},  // the first game of a level beats no record
    };
    for (const Case& c : cases) {
        engine::Prefs::SetStore(nullptr);
        if (c.stored)
            engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), *c.stored);
        if (c.askedBefore)
            engine::Prefs::SetInt(PrefKeys::DoYouLike, 1);
        Open();
        app.RunFrame();
        GameOverPanel* panel = AddPanel();
        ui->TouchToPlayBtn();
        ui->TargetScore = c.score;
        ui->GameOver();
        EXPECT_TRUE(panel->node()->activeSelf());
        EXPECT_EQ(panel->doYouLike->activeSelf(), c.prompt) << c.score;
        EXPECT_EQ(engine::Prefs::HasKey(PrefKeys::DoYouLike), c.prompt || c.askedBefore);
        ui->NoThanks();
        EXPECT_FALSE(panel->doYouLike->activeSelf());
    }
}

TEST_F(UIControllerTest, GameOverPanelCountsTheScoreUpFromZero) {
    engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), 300);
    Open();
    app.RunFrame();
    GameOverPanel* panel = AddPanel();
    ui->TouchToPlayBtn();
    ui->TargetScore = 250.4f;
    ui->GameOver();
    EXPECT_EQ(panel->highScore->text(), "300");  // the record stands
    const int first = std::stoi(panel->bigScore->text());
    EXPECT_GE(first, 0);
    EXPECT_LT(first, 250);
    int last = first;
    for (int i = 0; i < 600 && panel->bigScore->text() != "250"; ++i) {
        app.RunFrame();
        const int shown = std::stoi(panel->bigScore->text());
        EXPECT_GE(shown, last);  // it only climbs
        last = shown;
    }
    EXPECT_EQ(panel->bigScore->text(), "250");
    for (int i = 0; i < 30; ++i)  // and stays once there
        app.RunFrame();
    EXPECT_EQ(panel->bigScore->text(), "250");
}

}  // namespace
}  // namespace game
