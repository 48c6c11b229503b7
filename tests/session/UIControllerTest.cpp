// The session controller on a small scene: registry, level setting, event bus and the
// controller with its texts; no well, so only the controller's own behaviour is seen.

#include "session/GameOverScreen.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/CoreAudio.h"
#include "core/EventManager.h"
#include "core/LevelSetting.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "lang/AutoLang.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/services/Analytics.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/ShareSheet.h"
#include "platform/services/WebOpener.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"
#include "services/GameAnalytics.h"
#include "services/GameConstants.h"
#include "services/ShareController.h"
#include "session/DownMenuButtons.h"
#include "session/GameOverPanel.h"
#include "session/PauseArgs.h"
#include "session/SettingsMenu.h"
#include "session/TutorialLauncher.h"
#include "session/TutorialStart.h"
#include "ui/AnimPresets.h"

namespace game {
namespace {

// A small level for the controller. RegisterScene takes a pointer to Build, which has no room for
// a test's parameters, so what a test wants to vary goes through the static field.
struct Fixture {
    // Read once, while Build runs: a test that wants another multiplier must set it before Open().
    // Being static it outlives a test, so SetUp puts it back to 1.
    static inline float levelMultiplier = 1.0f;
    static void Build(engine::Scene& s) {
        engine::Node* level = s.CreateNode("SceneBinder");
        auto* setting = level->AddComponent<LevelSetting>();
        setting->moneyBonusMultiplier = levelMultiplier;
        level->AddComponent<SceneBinder>()->_levelSetting = setting;
        s.CreateNode("EventManager")->AddComponent<EventManager>();
        engine::Node* n = s.CreateNode("UIController");
        n->AddComponent<UIController>();
        auto* counters = n->AddComponent<SessionCounters>();
        counters->TextScore = n->AddChild("TextScore")->AddComponent<engine::Text>();
        // The size of the text at rest. The score test relies on it: 72 + 10 = 82 while the score
        // climbs, and 72 again afterwards.
        counters->TextScore->fontSize = 72.0f;
        counters->TextMoney = n->AddChild("TextMoney")->AddComponent<engine::Text>();
        engine::Node* time = n->AddChild("TimeToEnd");
        counters->timeToEndText = time->AddComponent<engine::Text>();
        // The animator sits on the same node as the time text. The fixture does not fill
        // timeToEndAnim, which the time test reads.
        time->AddComponent<engine::Animator>(
            game::AnimPresets::Pulse("Alert", glm::vec4(1.0f), glm::vec4(1, 0, 0, 1)));
        n->AddComponent<DownMenuButtons>();  // records, share and the store page
        n->AddComponent<TutorialLauncher>();
        n->AddChild("SettingsMenu")->AddComponent<SettingsMenu>();  // the scheme in use
        // Without this prefab the video tests would have no ads controller to go through; they
        // expect the screen to hold the same object as AdsController::instance().
        n->AddComponent<GameOverScreen>()->adsControllerPrefab = AdsController::Template();
    }
};

// What the outside services were asked, through their local stand-ins.
struct Services {
    Services() {
        auto v = std::make_unique<engine::LocalRewardedVideo>();
        video = v.get();
        engine::RewardedVideo::Set(std::move(v));
        auto a = std::make_unique<engine::LocalAnalytics>();
        analytics = a.get();
        engine::Analytics::Set(std::move(a));
        auto sh = std::make_unique<engine::LocalShareSheet>();
        share = sh.get();
        engine::ShareSheet::Set(std::move(sh));
        auto w = std::make_unique<engine::LocalWebOpener>();
        web = w.get();
        engine::WebOpener::Set(std::move(w));
        CoreAudio::SetSink([this](const CoreAudio::Request& r) { sounds.push_back(r.number); });
    }
    // The sink holds a pointer to this object, so it has to go before the object does; a sound
    // played later would otherwise write into a destroyed vector.
    ~Services() { CoreAudio::SetSink(nullptr); }
    engine::LocalRewardedVideo* video;
    engine::LocalAnalytics* analytics;
    engine::LocalShareSheet* share;
    engine::LocalWebOpener* web;
    // Sound numbers in the order they were asked for; tests compare the last one with a
    // SoundEffect cast to int.
    std::vector<int> sounds;
};

// Tests open the level themselves, some of them several times, and ui follows the latest scene.
// The usual order is preferences, Open(), one frame for the start step, the panel, then
// TouchToPlayBtn() to begin play.
class UIControllerTest : public ::testing::Test {
  protected:
    // Only registers the scene. Loading is left to Open(), so that a test can first write the
    // preferences and the multiplier that the scene reads as it is built and started.
    void SetUp() override {
        Fixture::levelMultiplier = 1.0f;
        engine::Application::RegisterScene("UiTest", &Fixture::Build);
    }
    DownMenuButtons* Buttons() const { return ui->GetComponent<DownMenuButtons>(); }
    // Returns before a frame has run, so the start step is still to come: a listener added now
    // hears the pause it announces, while the stored balance is not yet read. Panels and widgets
    // taken from an earlier scene must not be used after this.
    UIController* Open() {
        app.LoadSceneNow("UiTest");
        ui = app.scene()->FindObjectOfType<UIController>();
        return ui;
    }
    // A game-over panel with the widgets the tests read, on the controller.
    GameOverPanel* AddPanel() {
        // The panel and its optional parts start hidden, so whatever a test later finds active was
        // shown by the game-over code and not by this setup.
        engine::Node* n = ui->node()->AddChild("GameOverMenu");
        n->SetActive(false);
        auto* panel = n->AddComponent<GameOverPanel>();
        panel->bigScore = n->AddChild("BigScore")->AddComponent<engine::Text>();
        panel->highScore = n->AddChild("HighScore")->AddComponent<engine::Text>();
        panel->newRecord = n->AddChild("NewRecord");
        panel->newRecord->SetActive(false);
        // A child of the controller and not of the panel, so its own active flag alone tells
        // whether the prompt is up.
        panel->doYouLike = ui->node()->AddChild("DoYouLike");
        panel->doYouLike->SetActive(false);
        panel->VideoAdsBtn = n->AddChild("VideoAdsBtn");
        panel->VideoAdsBtn->SetActive(false);
        panel->rewardedBonus = panel->VideoAdsBtn->AddComponent<engine::Text>();
        panel->moneyReceivedText = n->AddChild("Money")->AddComponent<engine::Text>();
        // Must come before GameOver(), which fills and shows the panel, and after Open(), since it
        // hangs on the current scene's controller.
        ui->gameOverScreen->gameOverPanel = panel;
        return panel;
    }
    // Records the value carried by each announcement, repeats included. The any_cast throws if the
    // event ever carries something other than PauseArgs, which fails the test.
    void ListenToPause() {
        EventManager::StartListening(
            "Pause",
            EventListener::Make(static_cast<const void*>(this), "pause",
                                [this](engine::Object* sender, const EventArgs& a) {
                                    EXPECT_EQ(sender, ui);
                                    pauses.push_back(std::any_cast<PauseArgs>(a).PauseValue);
                                }));
    }
    // The tutorial tests count 60 of these frames as one second.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            app.RunFrame();
    }
    // A finished game that earned `money`, on its game-over panel.
    GameOverPanel* EndGameWithMoney(float money) {
        // The frame comes first so that the start step has read the stored balance before money is
        // added, and the money comes before GameOver(), where the video offer is decided from it.
        Open();
        app.RunFrame();
        GameOverPanel* panel = AddPanel();
        ui->menus->TouchToPlayBtn();
        ui->counters->AddMoney(money);
        ui->GameOver();
        return panel;
    }

    // Declared before app and therefore destroyed after it: the sound sink and its vector are
    // still there while the application and its scene are taken down.
    Services services;
    engine::Application app;
    UIController* ui = nullptr;
    std::vector<bool> pauses;
};

TEST_F(UIControllerTest, PauseIsAnnouncedOnEveryWrite) {
    Open();
    ListenToPause();
    // The game counts as paused from the moment it is loaded, before anything is announced; the
    // first frame then writes the same value and announces it.
    EXPECT_TRUE(ui->Pause());
    app.RunFrame();  // the start step pauses the game
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    // Nothing in play: fewer frames.
    EXPECT_EQ(app.framePace(), engine::FramePace::Idle);
    ui->SetPause(true);  // the same value is announced again
    ui->menus->TouchToPlayBtn();
    ui->SetPause(false);
    // Four writes, four entries, though the value changes only once: the start step,
    // SetPause(true), the play button, and SetPause(false) on a game already running.
    EXPECT_EQ(pauses, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(ui->Pause());
    EXPECT_EQ(app.framePace(), engine::FramePace::Full);
    EXPECT_EQ(engine::Prefs::GetString(PrefKeys::LastLoadedLevel, ""), "UiTest");
}

TEST_F(UIControllerTest, ScoreTextChasesTheTargetAndSwellsWhileClimbing) {
    Open();
    app.RunFrame();
    ui->AddScore(100.0f);
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->counters->displayedScore(), 5.0f);  // 5 % of the gap per frame
    EXPECT_EQ(ui->counters->TextScore->text(), "5");
    EXPECT_FLOAT_EQ(ui->counters->TextScore->fontSize, 82.0f);
    app.RunFrame();  // 5 + 95 * 0.05 = 9.75, shown as 10 (within 0.3 of it)
    EXPECT_EQ(ui->counters->TextScore->text(), "10");
    // More than enough frames: the gap shrinks to 95 % per frame, so 100 falls to 0.1 after about
    // 135 of them. The font is then back at its resting size.
    for (int i = 0; i < 400; ++i)
        app.RunFrame();
    EXPECT_FLOAT_EQ(ui->counters->TextScore->fontSize, 72.0f);
    EXPECT_EQ(ui->counters->TextScore->text(), "100");
    // The chase stops once the gap is 0.1 or less, so the displayed value may rest just short of
    // the target, at 99.9 or so. The text still reads 100, because DisplayValue turns such a value
    // into the next integer.
    EXPECT_LE(100.0f - ui->counters->displayedScore(), 0.1f);

    // A gap of 0.1 or less is not animated: the text stays.
    const float shown = ui->counters->displayedScore();
    ui->counters->TargetScore = shown + 0.1f;
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->counters->displayedScore(), shown);
    EXPECT_FLOAT_EQ(ui->counters->TextScore->fontSize, 72.0f);
}

TEST_F(UIControllerTest, DisplayedValueShowsTheNextIntegerWithinPointThree) {
    // The step lies at a fraction of 0.3: 4.29 still shows 4, while 4.3 already shows 5. A smaller
    // fraction is dropped, as in 12345.2, and a whole number stays as it is.
    const std::pair<float, long long> cases[] = {{0.0f, 0},  {4.29f, 4},    {4.3f, 5},
                                                 {4.99f, 5}, {99.95f, 100}, {12345.2f, 12345}};
    for (auto [value, shown] : cases)
        EXPECT_EQ(SessionCounters::DisplayValue(value), shown) << value;
}

TEST_F(UIControllerTest, RemainingTimeTextAndAlert) {
    Open();
    app.RunFrame();
    // Fractions of a second are cut towards zero and not rounded: 59.99 gives 59, and -0.01 gives
    // 0 without a sign. Below zero, minutes and seconds each keep their own sign: -65 is -1 minute
    // and -5 seconds, hence -01:-05.
    const std::pair<float, const char*> cases[] = {
        {75.9f, "01:15"},  {59.99f, "00:59"},  {600.0f, "10:00"},  {0.0f, "00:00"},
        {-0.01f, "00:00"}, {3599.5f, "59:59"}, {-65.0f, "-01:-05"}};
    for (auto [time, text] : cases) {
        ui->SetTimeToEnd(time);
        EXPECT_EQ(ui->counters->timeToEndText->text(), text) << time;
    }
    // Ten seconds exactly still raises the alert. It is worked out again on each call, so a time
    // that goes back above ten clears it.
    ui->SetTimeToEnd(10.0f);
    EXPECT_TRUE(ui->counters->timeToEndAnim->GetBool("Alert"));
    ui->SetTimeToEnd(10.01f);
    EXPECT_FALSE(ui->counters->timeToEndAnim->GetBool("Alert"));
}

TEST_F(UIControllerTest, MoneyIsStoredWithBothMultipliers) {
    // Has to precede Open(), because Build copies the value into the level setting.
    Fixture::levelMultiplier = 2.0f;
    Open();
    app.RunFrame();
    // No balance stored yet: it starts at 0 and is written.
    ASSERT_TRUE(engine::Prefs::GetFloat(PrefKeys::Money).has_value());
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 0.0f);

    // Amounts of zero or less are ignored: neither the balance nor the sum earned in this game
    // moves, so AddMoney cannot be used to spend.
    ui->counters->AddMoney(0.0f);
    ui->counters->AddMoney(-5.0f);
    EXPECT_FLOAT_EQ(ui->counters->TargetMoney, 0.0f);
    EXPECT_FLOAT_EQ(ui->counters->moneyReceived, 0.0f);

    ui->counters->MoneyMultiplier = 1.3f;
    ui->AddMoneyWithBonuses(10.0f);  // 1.3 x 10 x 2
    EXPECT_FLOAT_EQ(ui->counters->TargetMoney, 26.0f);
    EXPECT_FLOAT_EQ(ui->counters->moneyReceived, 26.0f);
    // Clearing earns it, and a landing stores it with the game (see SceneRestorerTest); earned
    // outside a landing, as here without a well, it is stored by the next frame.
    app.RunFrame();
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 26.0f);
}

TEST_F(UIControllerTest, StoredBalanceIsReadAtStartAndDisplayChasesIt) {
    // Stored before the scene opens, since the start step reads the balance.
    engine::Prefs::SetFloat(PrefKeys::Money, 40.0f);
    Open();
    app.RunFrame();
    EXPECT_FLOAT_EQ(ui->counters->TargetMoney, 40.0f);
    ui->counters->AddMoney(20.0f);
    // No frame has run since AddMoney: this way of earning writes the new balance at once.
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 60.0f);
    app.RunFrame();
    // The display starts from the stored balance and not from zero: 40 + 5 % of the gap of 20 is
    // 41, where a start from zero would give 60 * 0.05 = 3.
    EXPECT_FLOAT_EQ(ui->counters->displayedMoney(), 41.0f);
    EXPECT_EQ(ui->counters->TextMoney->text(), "41");
}

TEST_F(UIControllerTest, ShareTextFillsItsPlacesLiterally) {
    // Places are found by number, so a translation may order, repeat or leave them out: {0} is the
    // record and comes twice here, {1} the level's name and {2} the page.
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
    // Scores are compared by their integer part, so 150.9 against a stored 150 counts as 150 and
    // beats nothing.
    const Case cases[] = {
        {std::nullopt, 150.0f, 150, false},  // first game of the level: stored, no badge
        {150, 150.9f, 150, false},           // equal integer part: no new record
        {150, 250.0f, 250, true},
    };
    for (const Case& c : cases) {
        // Each case needs empty preferences; otherwise the record of the case before would decide
        // this one.
        engine::Prefs::SetStore(nullptr);
        if (c.stored)
            engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), *c.stored);
        Open();
        app.RunFrame();
        GameOverPanel* panel = AddPanel();
        ui->menus->TouchToPlayBtn();
        // Written straight to the target, with no frames for the display to catch up: the record
        // must come from the target and not from the number shown.
        ui->counters->TargetScore = c.score;
        ui->GameOver();
        EXPECT_TRUE(ui->Pause());
        EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::RecordKey("UiTest"), -1), c.record);
        EXPECT_EQ(panel->newRecord->activeSelf(), c.badge) << c.score;
        // One game per case, although the loop plays three: the count does not carry over.
        EXPECT_EQ(GameOverScreen::GetGamesPlayed(), 1);
    }
}

TEST_F(UIControllerTest, RatingPromptComesOnceAfterANewRecordOverTwoHundred) {
    struct Case {
        std::optional<int> stored;
        bool askedBefore;
        float score;
        bool prompt;
    };
    // Three conditions must hold together: a stored record is beaten, the score is over 200, and
    // the question was not asked before. Each refused case breaks just one of them.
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
        ui->menus->TouchToPlayBtn();
        ui->counters->TargetScore = c.score;
        ui->GameOver();
        EXPECT_TRUE(panel->node()->activeSelf());
        EXPECT_EQ(panel->doYouLike->activeSelf(), c.prompt) << c.score;
        // The mark is written when the prompt appears, before any answer, so leaving the prompt
        // unanswered also uses up the one time it is asked.
        EXPECT_EQ(engine::Prefs::HasKey(PrefKeys::DoYouLike), c.prompt || c.askedBefore);
        ui->gameOverScreen->NoThanks();
        EXPECT_FALSE(panel->doYouLike->activeSelf());
    }
}

TEST_F(UIControllerTest, GameOverPanelCountsTheScoreUpFromZero) {
    // A fractional score shows its rounded value; a large one, where float steps of the smoothing
    // stall short of the target, still ends on the score itself.
    const std::pair<float, const char*> cases[] = {{250.4f, "250"}, {987654.0f, "987654"}};
    for (auto [score, final] : cases) {
        SCOPED_TRACE(final);
        engine::Prefs::SetStore(nullptr);
        // A record above both scores, so the high score text stays fixed and no new record
        // interferes with the count.
        engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), 1000000);
        Open();
        app.RunFrame();
        GameOverPanel* panel = AddPanel();
        ui->menus->TouchToPlayBtn();
        ui->counters->TargetScore = score;
        ui->GameOver();
        EXPECT_EQ(panel->highScore->text(), "1000000");  // the record stands
        // The text is already a number when GameOver() returns, before a frame has run; stoi would
        // throw on anything else.
        const int first = std::stoi(panel->bigScore->text());
        EXPECT_GE(first, 0);
        EXPECT_LT(first, static_cast<int>(score));
        int last = first;
        // Stops as soon as the final text appears; 900 frames is only the limit, and the check
        // after the loop fails if the count has not arrived by then.
        for (int i = 0; i < 900 && panel->bigScore->text() != final; ++i) {
            app.RunFrame();
            const int shown = std::stoi(panel->bigScore->text());
            EXPECT_GE(shown, last);  // it only climbs
            last = shown;
        }
        EXPECT_EQ(panel->bigScore->text(), final);
        for (int i = 0; i < 30; ++i)  // and stays once there
            app.RunFrame();
        EXPECT_EQ(panel->bigScore->text(), final);
        // Exact equality is meant: the count finishes by taking the score itself, unlike the score
        // text during play, which may rest up to 0.1 short of its target.
        EXPECT_EQ(panel->countedScore(), score);  // the count has ended on the score
    }
}

TEST_F(UIControllerTest, VideoBonusIsOfferedWhenReadyAndPaidForAWatchedVideo) {
    struct Case {
        float money;
        bool ready;
        const char* offer;  // nullptr: no offer
    };
    // An offer needs both a ready video and enough money earned: 1.2 is too little even with a
    // video ready, and 20 gets no offer without one.
    const Case cases[] = {{1.2f, true, nullptr}, {20.0f, false, nullptr}, {20.0f, true, "+15"}};
    for (const Case& c : cases) {
        engine::Prefs::SetStore(nullptr);
        // Set before the game ends, because the offer is settled inside GameOver() and checked
        // right after it.
        services.video->SetReady(c.ready);
        GameOverPanel* panel = EndGameWithMoney(c.money);
        EXPECT_EQ(panel->videoOffered(), c.offer != nullptr) << c.money;
        if (c.offer) {
            EXPECT_EQ(panel->rewardedBonus->text(), c.offer);
        }
    }
    // The last game offers +15: the video pays 15 once it has been watched.
    ASSERT_NE(ui->gameOverScreen->adsController, nullptr);
    EXPECT_EQ(ui->gameOverScreen->adsController.get(),
              AdsController::instance());  // the process's one
    // The offer is withdrawn during this call, but the money waits for the video to end: the sum
    // is still 20 here and becomes 20 + 15 = 35 within the next three frames, in the stored
    // balance and on the panel too.
    ui->gameOverScreen->ShowRewardedAds();
    GameOverPanel* panel = ui->gameOverScreen->gameOverPanel.get();
    EXPECT_FALSE(panel->videoOffered());  // at most once per game over
    EXPECT_FLOAT_EQ(ui->counters->moneyReceived, 20.0f);
    Run(3);
    EXPECT_FLOAT_EQ(ui->counters->moneyReceived, 35.0f);
    EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 35.0f);
    EXPECT_EQ(panel->moneyReceivedText->text(), "35");
    EXPECT_EQ(services.video->shows(), 1);
}

TEST_F(UIControllerTest, SkippedOrFailedVideosPayNothing) {
    const std::pair<engine::LocalRewardedVideo::Outcome, const char*> cases[] = {
        {engine::LocalRewardedVideo::Outcome::Skip,
         "The player skipped the video - DO NOT REWARD!"},
        {engine::LocalRewardedVideo::Outcome::Fail, "Video failed to show"}};
    for (auto [outcome, message] : cases) {
        engine::Prefs::SetStore(nullptr);
        services.video->SetOutcome(outcome);
        EndGameWithMoney(20.0f);
        // Opened after the game has ended, so it counts only what the video itself causes to be
        // logged.
        engine::LogCapture log;
        ui->gameOverScreen->ShowRewardedAds();
        Run(3);
        EXPECT_FLOAT_EQ(ui->counters->moneyReceived, 20.0f) << message;
        EXPECT_FLOAT_EQ(*engine::Prefs::GetFloat(PrefKeys::Money), 20.0f);
        // A skip is the player's choice and is logged as a warning; a video that could not be
        // shown is an error.
        const auto level = outcome == engine::LocalRewardedVideo::Outcome::Skip
                               ? engine::LogLevel::Warning
                               : engine::LogLevel::Error;
        EXPECT_EQ(log.Count(level, message), 1);
    }
}

TEST_F(UIControllerTest, GameOverReportsOneAnalyticsEvent) {
    EXPECT_EQ(GameAnalytics::GameOverText("Tower", 42.0f, 120, 63.5f),
              "Planet Tower: Score =42; Record =120; Time =63.5");
    engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), 120);
    Open();
    Run(30);
    ui->menus->TouchToPlayBtn();
    ui->counters->TargetScore = 142.25f;
    ui->GameOver();
    ui->GameOver();  // a second call ends nothing more
    ASSERT_EQ(services.analytics->events().size(), 1u);
    const auto& event = services.analytics->events()[0];
    EXPECT_EQ(event.name, "gameOvers");
    ASSERT_EQ(event.params.size(), 1u);
    // One parameter carries the whole report as text. The check below asks only how it begins:
    // rfind from position 0 gives 0 exactly when the text starts with that prefix, which leaves
    // the time played open.
    EXPECT_EQ(event.params[0].first, "GameOver");
    // The record as stored after this game raised it.
    EXPECT_EQ(event.params[0].second.rfind("Planet UiTest: Score =142.25; Record =142; Time =", 0),
              0u)
        << event.params[0].second;
}

TEST_F(UIControllerTest, ShareSendsTheRecordOrRefusesWithATooltip) {
    Open();
    app.RunFrame();
    // Tooltips are read from the log at Info level here, as the small scene has no widget to show
    // them.
    engine::LogCapture log;
    Buttons()->ShareBtn();
    EXPECT_TRUE(services.share->shared().empty());
    EXPECT_EQ(services.sounds.back(), static_cast<int>(SoundEffect::Refuse));
    EXPECT_EQ(log.Count(engine::LogLevel::Info, AutoLang::getText("Tooltips", "NoRecords")), 1);

    engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), 321);
    Buttons()->ShareBtn();
    EXPECT_EQ(services.sounds.back(), static_cast<int>(SoundEffect::Click));
    ASSERT_EQ(services.share->shared().size(), 1u);
    const std::string& text = services.share->shared()[0];
    EXPECT_NE(text.find("321"), std::string::npos) << text;
    EXPECT_NE(text.find(GameConstants::ApplicationURL), std::string::npos) << text;
    app.RunFrame();  // the screenshot and the tooltip come once the frame is drawn
    EXPECT_EQ(log.Count(engine::LogLevel::Info, AutoLang::getText("Tooltips", "Copied")), 1);
}

TEST_F(UIControllerTest, ShareThatReachesNothingSaysSo) {
    struct RefusingShareSheet : engine::ShareSheet {
        bool ShareText(const std::string&) override { return false; }
    };
    engine::ShareSheet::Set(std::make_unique<RefusingShareSheet>());
    engine::ScreenCapture::SetProvider(nullptr);  // and no screen to read
    engine::Prefs::SetInt(PrefKeys::RecordKey("UiTest"), 321);
    Open();
    app.RunFrame();
    engine::LogCapture log;
    Buttons()->ShareBtn();
    app.RunFrame();
    const std::string failed = AutoLang::getText(LangKeys::TooltipsShareFailed);
    EXPECT_NE(failed, "");
    EXPECT_EQ(log.Count(engine::LogLevel::Info, failed), 1);
    // What the tooltip says for each outcome of the two.
    EXPECT_EQ(ShareController::Report(false, ""), failed);
    // Either result is enough for a good message: the shared text alone reports a copy, and a
    // saved screenshot alone reports the screenshot. Only when both are missing does the failure
    // text appear.
    EXPECT_EQ(ShareController::Report(true, ""), AutoLang::getText(LangKeys::TooltipsCopied));
    EXPECT_EQ(ShareController::Report(false, "/data/shot.png"),
              AutoLang::getText(LangKeys::TooltipsScreenshotSaved));
}

TEST_F(UIControllerTest, StorePageOpensTheConfiguredAddressOrSaysItCannot) {
    Open();
    app.RunFrame();
    engine::LogCapture opened;
    Buttons()->ApplicationPageBtn();
    EXPECT_EQ(services.web->opened(), std::vector<std::string>{GameConstants::ApplicationURL});
    EXPECT_EQ(services.sounds.back(), static_cast<int>(SoundEffect::Click));
    // The browser opens outside the game's window: the game says where the page is.
    EXPECT_EQ(opened.Count(engine::LogLevel::Info, AutoLang::Fill(LangKeys::TooltipsStoreOpened,
                                                                  {GameConstants::ApplicationURL})),
              1);

    // No browser to open it with: the refusal and a tooltip, not only a line in the log.
    struct BrokenBrowser : engine::WebOpener {
        bool OpenChecked(const std::string&) override { return false; }
    };
    engine::WebOpener::Set(std::make_unique<BrokenBrowser>());
    // A second capture, so that messages from the successful press above are not counted.
    engine::LogCapture log;
    Buttons()->ApplicationPageBtn();
    EXPECT_EQ(services.sounds.back(), static_cast<int>(SoundEffect::Refuse));
    EXPECT_EQ(
        log.Count(engine::LogLevel::Info, AutoLang::getText(LangKeys::TooltipsStorePageFailed)), 1);
}

// Takes the tutorial's place in the launcher's template. The launcher creates it, so the test has
// no instance at hand and the counts are static; each test sets started back to 0 before it
// begins.
struct CountingTutorial : engine::Component, TutorialStart {
    static inline int started = 0;
    static inline int fromPage = -1;
    void StartTutorial(const std::string& name) override { ResumeTutorial(name, 0); }
    void ResumeTutorial(const std::string& name, int firstPage) override {
        EXPECT_EQ(name, "SimpleTutorial");
        ++started;
        fromPage = firstPage;
    }
    // On its third page (from 0: page 2) once started.
    std::optional<int> PageInProgress() const override { return 2; }
};

TEST_F(UIControllerTest, SimpleTutorialIsOfferedOnceWhenPlayRunsAgain) {
    engine::Resources::Register(
        TutorialLauncher::kTemplate,
        {"Tutorial", [](engine::Node& n) { n.AddComponent<CountingTutorial>(); }});
    CountingTutorial::started = 0;
    engine::Prefs::SetInt(PrefKeys::ControlMode, 1);  // not the simple scheme: no offer
    Open();
    app.RunFrame();
    ui->menus->TouchToPlayBtn();
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::SimpleTutorial));

    engine::Prefs::SetInt(PrefKeys::ControlMode, 0);
    // The scene is opened afresh for the other control scheme, as the first one has already begun
    // play without making an offer.
    Open();
    app.RunFrame();
    ui->menus->TouchToPlayBtn();
    // Marked as offered as soon as play begins, well before the delay has passed.
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::SimpleTutorial, 0), 1);
    Run(60);
    ui->SetPause(true);  // paused when the 4 s are up: waits for play, then one second more
    Run(5 * 60);
    EXPECT_EQ(CountingTutorial::started, 0);
    ui->SetPause(false);
    // After play resumes the launcher waits one more second, 60 frames: at 50 nothing has started,
    // at 70 it has. The first delay ran on during the pause; had it stopped, three of its seconds
    // would still be left.
    Run(50);
    EXPECT_EQ(CountingTutorial::started, 0);
    Run(20);
    EXPECT_EQ(CountingTutorial::started, 1);

    ui->SetPause(true);
    ui->menus->TouchToPlayBtn();  // offered already
    // Six seconds is longer than the delay and the extra second together, so a second offer would
    // have shown itself by now.
    Run(6 * 60);
    EXPECT_EQ(CountingTutorial::started, 1);
    engine::Resources::Unregister(TutorialLauncher::kTemplate);
}

// A game that ends before the tutorial does keeps the page in progress for the next game, where
// the tutorial goes on from it after the same delay (once); one that ends while the tutorial's
// timer still runs keeps its first page.
TEST_F(UIControllerTest, AGameEndingBeforeTheTutorialKeepsItsPageForTheNext) {
    engine::Resources::Register(
        TutorialLauncher::kTemplate,
        {"Tutorial", [](engine::Node& n) { n.AddComponent<CountingTutorial>(); }});
    CountingTutorial::started = 0;
    Open();
    app.RunFrame();
    ui->menus->TouchToPlayBtn();
    // Two of the four seconds: the tutorial does not exist yet, so page 0 is what gets kept. The
    // default of -1 below tells a stored 0 from a missing key.
    Run(2 * 60);  // the timer runs
    ui->GameOver();
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::SimpleTutorialPage, -1), 0);

    Open();
    app.RunFrame();
    ui->menus->TouchToPlayBtn();
    EXPECT_FALSE(engine::Prefs::HasKey(PrefKeys::SimpleTutorialPage));  // taken
    Run(5 * 60);
    ASSERT_EQ(CountingTutorial::started, 1);
    EXPECT_EQ(CountingTutorial::fromPage, 0);
    ui->GameOver();  // on its page 2
    EXPECT_EQ(engine::Prefs::GetInt(PrefKeys::SimpleTutorialPage, -1), 2);

    Open();
    app.RunFrame();
    ui->menus->TouchToPlayBtn();
    Run(5 * 60);
    // The count is static and was not reset between the scenes, so two means one start in each of
    // the last two games.
    EXPECT_EQ(CountingTutorial::started, 2);
    EXPECT_EQ(CountingTutorial::fromPage, 2);
    engine::Resources::Unregister(TutorialLauncher::kTemplate);
}

}  // namespace
}  // namespace game
