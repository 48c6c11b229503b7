// The daily well, headless, with the bot as the player: the pieces and the result line follow
// from the day alone; the one scored attempt a day holds when the day changes between two visits,
// during a game and when the attempt is thrown away; a saved daily game goes on with the pieces
// it would have had.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <optional>
#include <string>
#include <vector>

#include "bot/AutoPlayer.h"
#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CalendarDay.h"
#include "core/CoreResources.h"
#include "core/DailyProgress.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"
#include "scenes/LevelScene.h"
#include "session/DailySession.h"
#include "session/DownMenuButtons.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"
#include "shops/BoostCatalogue.h"

namespace game {
namespace {

CalendarDay Day(const char* text) {
    return *CalendarDay::Parse(text);
}

// One visit to the daily well: an app with the bot that opens the daily well and plays until
// enough pieces have come or the game is over.
class Visit {
  public:
    explicit Visit(unsigned seed) {
        engine::Random::SetSeed(seed);
        AutoPlayConfig config{true, 0.9f, 1};
        config.quitWhenDone = false;
        bot_ = InstallAutoPlayer(app, config);
        bot_->onGameOver = [](const AutoPlayResult&) {};
        app.LoadSceneNow("Daily");
    }
    // Runs until `pieces` pieces have come in this visit (0: until the game is over).
    void Play(size_t pieces = 0) {
        for (long f = 0; f < 60L * 60 * 20; ++f) {
            if (bot_->gamesFinished() > 0 || (pieces > 0 && seen.size() >= pieces))
                return;
            app.RunFrame();
            const BlockController* bc = app.scene()->FindObjectOfType<BlockController>();
            const engine::Node* piece = bc && bc->block ? bc->block->node() : nullptr;
            if (piece && piece != last_) {
                // The piece as it came: its figure, where it appeared and how it was turned.
                last_ = piece;
                const glm::quat r = piece->localRotation();
                seen.push_back(fmt::format("{} {} {} {:.2f} {:.2f} {:.2f} {:.2f}", piece->name(),
                                           piece->position().x, piece->position().z, r.w, r.x, r.y,
                                           r.z));
            }
        }
        ADD_FAILURE() << "the daily game did not get on: " << seen.size() << " pieces, game over "
                      << ui().isGameOver() << ", paused " << ui().Pause();
    }
    // Leaves the game as the app closing does: it is saved.
    void Quit() {
        app.SendQuit();
        app.RunFrame();
    }
    DailySession& daily() { return *app.scene()->FindObjectOfType<DailySession>(); }
    UIController& ui() { return *app.scene()->FindObjectOfType<UIController>(); }
    int score() { return static_cast<int>(ui().counters->TargetScore); }

    engine::Application app;
    std::vector<std::string> seen;

  private:
    AutoPlayer* bot_ = nullptr;
    const engine::Node* last_ = nullptr;
};

class DailyE2E : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        engine::Globals::Reset(engine::GlobalScope::Process);
        std::string error;
        ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
        ASSERT_TRUE(BoostCatalogue::loaded() || BoostCatalogue::Load(&error)) << error;
        RegisterCoreResources();
        RegisterLevelScenes();
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
    }
    static void TearDownTestSuite() { engine::Log::SetStderrLevel(engine::LogLevel::Info); }
    // A new player on `day`, who has had the tutorial.
    static void NewPlayer(const CalendarDay& day) {
        engine::Globals::Reset(engine::GlobalScope::Process);
        SetLevelSceneryEnabled(false);
        engine::Prefs::SetInt(PrefKeys::SimpleTutorial, 1);
        CalendarDay::Pin(day);
    }
    static std::vector<std::string> First(const std::vector<std::string>& v, size_t n) {
        return {v.begin(), v.begin() + static_cast<std::ptrdiff_t>(std::min(n, v.size()))};
    }
};

TEST_F(DailyE2E, ADayGivesEveryPlayerTheSamePiecesAndTheSameInputTheSameResultLine) {
    const CalendarDay day = Day("2026-03-14");
    std::vector<std::string> pieces[2];
    std::optional<std::string> lines[2];
    for (int run = 0; run < 2; ++run) {
        NewPlayer(day);
        Visit v(7);
        v.Play();
        pieces[run] = v.seen;
        lines[run] = v.daily().ShareText();
        // The share button of the game-over bar puts that line on the clipboard.
        engine::LogCapture log;
        v.app.scene()->FindObjectOfType<DownMenuButtons>()->ShareBtn();
        for (int i = 0; i < 5; ++i)
            v.app.RunFrame();
        ASSERT_TRUE(lines[run]);
        EXPECT_TRUE(log.Contains("Shared text: " + *lines[run])) << *lines[run];
    }
    ASSERT_GE(pieces[0].size(), 50u);
    EXPECT_EQ(First(pieces[1], 50), First(pieces[0], 50));
    ASSERT_TRUE(lines[0]);
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_NE(lines[0]->find(AutoLang::Day(day.ToString())), std::string::npos) << *lines[0];
    // Another player, who plays otherwise, gets the same pieces.
    {
        NewPlayer(day);
        Visit other(12345);
        other.Play(50);
        EXPECT_EQ(First(other.seen, 50), First(pieces[0], 50));
    }
    // The next day is another well.
    NewPlayer(day.Next());
    Visit next(7);
    next.Play(50);
    EXPECT_NE(First(next.seen, 50), First(pieces[0], 50));
}

TEST_F(DailyE2E, AGameLeftOneDayEndsThatDaysAttemptWithItsScoreWhenSeenTheNext) {
    const CalendarDay day = Day("2026-03-14");
    NewPlayer(day);
    int score = 0;
    {
        Visit v(7);
        v.Play(30);
        ASSERT_TRUE(v.daily().attempt());
        score = v.score();
        ASSERT_GT(score, 0);
        v.Quit();
    }
    ASSERT_TRUE(engine::Prefs::HasKey(PrefKeys::LevelSaveKey("Daily")));
    CalendarDay::Pin(day.Next());
    Visit v(7);
    v.app.RunFrame();
    const std::optional<DailyProgress::Result> result = DailyProgress::ResultOf(day);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->score, score);
    EXPECT_FALSE(result->profile.empty());
    // Today's well instead, and it is today's attempt; the days in a row count.
    EXPECT_TRUE(v.daily().attempt());
    EXPECT_EQ(v.daily().well.day, day.Next());
    EXPECT_EQ(v.score(), 0);
    EXPECT_TRUE(DailyProgress::AttemptTaken(day.Next()));
    EXPECT_EQ(DailyProgress::Streak(day.Next()), 2);
}

TEST_F(DailyE2E, MidnightDuringTheAttemptEndsItAndTheGameGoesOnAsPractice) {
    const CalendarDay day = Day("2026-03-14");
    NewPlayer(day);
    Visit v(7);
    v.Play(30);
    ASSERT_TRUE(v.daily().attempt());
    const int before = v.score();
    CalendarDay::Pin(day.Next());
    v.app.RunFrame();
    std::optional<DailyProgress::Result> result = DailyProgress::ResultOf(day);
    ASSERT_TRUE(result);
    // The score of that frame (a landing of the same frame may come before or after the check).
    const int atMidnight = result->score;
    EXPECT_GE(atMidnight, before);
    EXPECT_LE(atMidnight, v.score());
    EXPECT_FALSE(v.daily().attempt());
    EXPECT_EQ(v.daily().statusText->text().rfind(AutoLang::getText(LangKeys::MenuDailyPractice), 0),
              0u)
        << v.daily().statusText->text();
    v.Play();
    EXPECT_GT(v.score(), atMidnight);
    EXPECT_EQ(DailyProgress::ResultOf(day)->score, atMidnight);  // the practice counts for nothing
    EXPECT_FALSE(DailyProgress::AttemptTaken(day.Next()));       // the new day's is still to come
}

TEST_F(DailyE2E, ThrownAwayTheAttemptKeepsItsScoreAndTheNextGameOfTheDayIsPractice) {
    const CalendarDay day = Day("2026-03-14");
    NewPlayer(day);
    Visit v(7);
    v.Play(30);
    const int score = v.score();
    v.ui().menus->ReloadBtn();
    v.app.RunFrame();
    v.app.RunFrame();
    ASSERT_TRUE(DailyProgress::ResultOf(day));
    EXPECT_EQ(DailyProgress::ResultOf(day)->score, score);
    EXPECT_FALSE(v.daily().attempt());
    EXPECT_EQ(DailyProgress::Streak(day), 1);
}

TEST_F(DailyE2E, ASavedDailyGameResumesWithThePiecesItWouldHaveHad) {
    const CalendarDay day = Day("2026-03-14");
    NewPlayer(day);
    std::vector<std::string> straight;
    {
        Visit v(7);
        v.Play(45);
        straight = v.seen;
    }
    NewPlayer(day);
    size_t before = 0;
    int score = 0;
    {
        Visit v(9);
        v.Play(20);
        before = v.seen.size();
        score = v.score();
        v.Quit();
    }
    Visit resumed(9);
    resumed.Play(25);
    EXPECT_TRUE(resumed.daily().attempt());
    EXPECT_GE(resumed.score(), score);
    // Its first piece is the one that was falling (and may have been moved); the ones after it
    // are those of a game played through.
    ASSERT_GT(resumed.seen.size(), 1u);
    const std::vector<std::string> after(resumed.seen.begin() + 1, resumed.seen.end());
    ASSERT_GE(straight.size(), before + after.size());
    EXPECT_EQ(after, std::vector<std::string>(
                         straight.begin() + static_cast<std::ptrdiff_t>(before),
                         straight.begin() + static_cast<std::ptrdiff_t>(before + after.size())));
}

}  // namespace
}  // namespace game
