// Whole sessions of the real binary, driven by input scripts the way a player's taps and keys
// drive it: games that end by overflow and by the clock, the record kept by its integer rule,
// the stars of the thresholds, the video bonus paid once, play again without the touch, and
// sharing with and without a record. Where a script has to tap after a game over, a first run
// finds the frame of the game over (runs are reproducible from their seed and script).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "core/LevelSetting.h"
#include "e2e/GameBinary.h"
#include "e2e/InputScript.h"
#include "e2e/PlayScreenSpots.h"
#include "e2e/PlayerData.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"

namespace game {
namespace {

namespace fs = std::filesystem;

using Script = InputScript;

// Where a widget of the Earth2 play screen is once `prepare` has put the screen in the state the
// script taps it in.
glm::vec2 WidgetAt(const char* name, const std::function<void(UIController&)>& prepare = {}) {
    return PlayScreenSpot(name, prepare, 5);
}

void EndTheGame(UIController& ui) {
    ui.menus->TouchToPlayBtn();
    ui.GameOver();
}

struct Played {
    int status = -1;
    std::string out;  // stdout
    std::string log;  // this run's part of the log file
};

class SessionE2E : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PrepareLevelScenes());
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        touchToPlay = {0.5f, 0.55f};
        shareWaiting = WidgetAt("ShareBtn");
        shareGameOver = WidgetAt("ShareBtn", EndTheGame);
        again = WidgetAt("AgainBtn", EndTheGame);
        video = WidgetAt("VideoAdsBtn", [](UIController& ui) {
            ui.counters->AddMoney(40.0f);  // the offer is made: the panel has room for it
            EndTheGame(ui);
        });
        restart = WidgetAt("ReloadButton");
        restartConfirm = WidgetAt("Confirm", [](UIController& ui) { ui.menus->AskRestart(); });
        restartCancel = WidgetAt("Cancel", [](UIController& ui) { ui.menus->AskRestart(); });
        const LevelSettingData* earth = AuthoredData::Level("Earth2");
        ASSERT_NE(earth, nullptr);
        thresholds = earth->starsHighscore;
    }
    static void TearDownTestSuite() {
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
        engine::Prefs::SetStore(nullptr);
    }
    void SetUp() override {
        dir = FreshTestFolder("session");
        MarkTutorialSeen(dir);
    }
    // A player's first start after the tutorial (its pages would pause the scripted game).
    void Fresh() {
        fs::remove_all(dir);
        fs::create_directories(dir);
        MarkTutorialSeen(dir);
    }
    void TearDown() override {
        engine::Prefs::SetStore(nullptr);
        fs::remove_all(dir);
    }

    // Runs the game headless on this test's data folder.
    Played Play(const std::string& args, const Script* script = nullptr) {
        std::string line =
            "--headless --lang en --seed 7 --player-data " + dir.string() + " " + args;
        if (script)
            line += " --input " + script->Write(dir / ("script" + std::to_string(++runs) + ".txt"));
        const size_t logBefore = ReadText(dir / "cubewell.log").size();
        const BinaryRun run = RunGame(line);
        Played r;
        r.status = run.status;
        r.out = run.out;
        r.log = ReadText(dir / "cubewell.log").substr(logBefore);
        return r;
    }
    nlohmann::json Prefs() { return DumpedPrefs("--player-data " + dir.string()); }
    // Stores a record before a run, as an earlier game would have.
    void StoreRecord(int record) {
        engine::Prefs::OpenDataDir(dir.string());
        engine::Prefs::SetInt("RecordEarth2Score", record);
        engine::Prefs::SetStore(nullptr);
    }
    static int Count(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    struct GameOver {
        long frame = -1;
        int score = -1;
        std::string end, record;
    };
    // The game overs of a run's log, in order.
    static std::vector<GameOver> GameOvers(const std::string& log) {
        static const std::regex line(
            R"(Game over on Earth2 at frame (\d+) \(([^)]*)\): score (\d+),.* \(([a-z ]+)\))");
        std::vector<GameOver> out;
        for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
            out.push_back({std::stol((*it)[1]), std::stoi((*it)[3]), (*it)[2], (*it)[4]});
        return out;
    }
    static int StarsFor(int score) {
        int lit = 0;
        for (float t : thresholds)
            lit += static_cast<float>(score) >= t;
        return lit;
    }
    // A game that the quick drops end by overflow.
    static Script OverflowGame() {
        Script s;
        s.Tap(60, touchToPlay);
        s.QuickDrops(100, 9000);
        return s;
    }

    static inline glm::vec2 touchToPlay, shareWaiting, shareGameOver, again, video, restart,
        restartConfirm, restartCancel;
    static inline std::vector<float> thresholds;
    fs::path dir;
    int runs = 0;
};

TEST_F(SessionE2E, OverflowEndsTheGameAndTheRecordIsKeptByItsIntegerPart) {
    const Script script = OverflowGame();
    Played first = Play("--frames 4000", &script);
    ASSERT_EQ(first.status, 0);
    std::vector<GameOver> over = GameOvers(first.log);
    ASSERT_EQ(over.size(), 1u) << first.log;
    EXPECT_EQ(over[0].end, "the well overflowed");
    EXPECT_EQ(over[0].record, "first record");
    const int score = over[0].score;
    ASSERT_GT(score, 0);
    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["RecordEarth2Score"]["value"], score);
    EXPECT_EQ(prefs["GamesPlayed"]["value"], 1);
    EXPECT_FALSE(prefs.contains("DoYouLike"));

    // The same game again against a record equal, just below and just above its score.
    struct Case {
        int stored;
        const char* outcome;
        int record;
    };
    const Case cases[] = {{score, "record kept", score},
                          {score - 1, "new record", score},
                          {score + 1, "record kept", score + 1}};
    for (const Case& c : cases) {
        StoreRecord(c.stored);
        Played r = Play("--frames 4000", &script);
        over = GameOvers(r.log);
        ASSERT_EQ(over.size(), 1u);
        EXPECT_EQ(over[0].score, score);  // the same script plays the same game
        EXPECT_EQ(over[0].record, c.outcome) << c.stored;
        EXPECT_EQ(Prefs()["RecordEarth2Score"]["value"], c.record) << c.stored;
    }
    EXPECT_EQ(Prefs()["GamesPlayed"]["value"], 4);

    // Every game over is one analytics line in the data folder.
    std::istringstream lines(ReadText(dir / "analytics.log"));
    std::vector<nlohmann::json> events;
    for (std::string l; std::getline(lines, l);)
        events.push_back(nlohmann::json::parse(l));
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["event"], "gameOvers");
    const std::string text = events[0]["params"]["GameOver"];
    const std::string want = "Planet Earth2: Score =" + std::to_string(score) +
                             "; Record =" + std::to_string(score) + "; Time =";
    EXPECT_EQ(text.rfind(want, 0), 0u) << text;
}

TEST_F(SessionE2E, TheClockEndsAGameAndTheStarsFollowTheThresholds) {
    // Pieces steered to the corners in turn never pile up to the top before the clock is out.
    Script script;
    script.Tap(60, touchToPlay);
    const std::vector<std::vector<const char*>> corners = {
        {"Left", "Left", "Left", "Up", "Up", "Up"},
        {"Right", "Right", "Right", "Down", "Down", "Down"},
        {"Left", "Left", "Left", "Down", "Down", "Down"},
        {"Right", "Right", "Right", "Up", "Up", "Up"},
        {"Up"}};
    long f = 120;
    for (int piece = 0; f < 9000; ++piece, f += 150)
        for (size_t k = 0; k < corners[piece % corners.size()].size(); ++k)
            script.Key(f + 4 * static_cast<long>(k), corners[piece % corners.size()][k]);
    Played scripted = Play("--frames 9500", &script);
    std::vector<GameOver> over = GameOvers(scripted.log);
    ASSERT_EQ(over.size(), 1u) << scripted.log;
    EXPECT_EQ(over[0].end, "the clock ran out");
    EXPECT_EQ(Count(scripted.log, "Stars: " + std::to_string(StarsFor(over[0].score)) + " of 3"), 1)
        << "score " << over[0].score;

    // The bot scores more; its stars follow the same thresholds.
    Played bot = Play("--autoplay --bot-stays --frames 20000");
    over = GameOvers(bot.log);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_GT(StarsFor(over[0].score), 0) << over[0].score;
    EXPECT_EQ(Count(bot.log, "Stars: " + std::to_string(StarsFor(over[0].score)) + " of 3"), 1)
        << "score " << over[0].score;
}

TEST_F(SessionE2E, TheVideoBonusIsPaidOnceForAVideoWatchedToTheEnd) {
    // The bot earns money in a game; its game-over frame tells the script when to tap.
    Played earn = Play("--autoplay --frames 20000");
    std::vector<GameOver> over = GameOvers(earn.log);
    ASSERT_EQ(over.size(), 1u);
    const nlohmann::json result = nlohmann::json::parse(earn.out.substr(0, earn.out.find('\n')));
    const float money = result["money"];
    const int bonus = static_cast<int>(static_cast<float>(static_cast<int>(money)) * 0.75f);
    ASSERT_GE(bonus, 1) << money;
    const long end = over[0].frame;

    struct Case {
        const char* videoEnd;
        int paid;
    };
    for (const Case& c : {Case{"watch", bonus}, Case{"skip", 0}}) {
        SCOPED_TRACE(c.videoEnd);
        Fresh();
        Script script;
        script.Tap(end + 90, video);
        script.Tap(end + 700, video);  // the offer has gone: a second tap pays nothing
        Played r = Play(std::string("--autoplay --bot-stays --video-end ") + c.videoEnd +
                            " --frames " + std::to_string(end + 900),
                        &script);
        ASSERT_EQ(GameOvers(r.log).size(), 1u);
        EXPECT_EQ(GameOvers(r.log)[0].frame, end);  // the same game as the first run
        EXPECT_EQ(Count(r.log, "Sponsor screen ended"), 1);
        EXPECT_EQ(Count(r.log, "Video bonus paid"), c.paid > 0 ? 1 : 0);
        EXPECT_EQ(Count(r.log, "The player skipped the video - DO NOT REWARD!"),
                  c.paid > 0 ? 0 : 1);
        EXPECT_FLOAT_EQ(Prefs()["Money"]["value"].get<float>(), money + c.paid);
    }
}

TEST_F(SessionE2E, PlayAgainStartsTheNextGameWithoutTheTouch) {
    Script script = OverflowGame();
    const long end = GameOvers(Play("--frames 4000", &script).log).at(0).frame;
    Fresh();
    script.Tap(end + 60, again);  // the only touch after the first one
    Played r = Play("--frames 9000", &script);
    const std::vector<GameOver> over = GameOvers(r.log);
    ASSERT_EQ(over.size(), 2u) << r.log;
    EXPECT_EQ(over[1].end, "the well overflowed");  // the drops went on into the second game
    EXPECT_EQ(Count(r.log, "Scene loaded: Earth2"), 2);
    EXPECT_EQ(Prefs()["GamesPlayed"]["value"], 2);
}

// Restart asks first: cancelled (by its button, or by the back key) the game goes on as it was;
// confirmed, the game is thrown away and the level opens afresh.
TEST_F(SessionE2E, RestartInThePauseMenuAsksThenThrowsTheGameAwayAndOpensTheLevelAfresh) {
    Script script;
    script.Tap(60, touchToPlay);
    script.QuickDrops(100, 240);
    script.Key(260, "Escape");
    script.Tap(300, restart);
    script.Tap(340, restartCancel);
    script.Tap(380, restart);
    script.Key(420, "Escape");
    script.Tap(460, restart);
    script.Tap(500, restartConfirm);
    Played r = Play("--frames 600", &script);
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(Count(r.log, "Dialog RestartDialog opened"), 3) << r.log;
    EXPECT_EQ(Count(r.log, "Dialog RestartDialog cancelled"), 2) << r.log;
    EXPECT_EQ(Count(r.log, "Dialog RestartDialog confirmed"), 1) << r.log;
    // The pause stored a game with cubes in the well: there was a game to throw away.
    std::smatch paused;
    ASSERT_TRUE(std::regex_search(
        r.log, paused,
        std::regex(R"(Saved the running game as LevelSaveEarth2: ([1-9]\d*) cubes)")))
        << r.log;
    EXPECT_EQ(Count(r.log, "Scene loaded: Earth2"), 2) << r.log;
    // The new game waits behind the touch: the game stored at the quit is empty.
    const nlohmann::json saved =
        nlohmann::json::parse(Prefs()["LevelSaveEarth2"]["value"].get<std::string>());
    EXPECT_TRUE(saved["Items"].empty()) << saved.dump();
    EXPECT_EQ(saved["Score"], 0.0);
}

TEST_F(SessionE2E, ShareRefusesWithoutARecordAndSharesTheRecordAfterAGame) {
    Script script;
    script.Tap(40, shareWaiting);  // no record yet
    script.Tap(100, touchToPlay);
    script.QuickDrops(140, 9000);
    Played before = Play("--frames 4000", &script);
    EXPECT_EQ(Count(before.log, "Tooltip: No record yet"), 1);
    EXPECT_EQ(Count(before.log, "Shared text"), 0);
    const GameOver over = GameOvers(before.log).at(0);

    Fresh();
    script.Tap(over.frame + 60, shareGameOver);
    Played after = Play("--frames 4000", &script);
    AutoLang::SetLanguage(AutoLang::GameLanguage::English);  // as the runs are told
    const std::string shared = "Shared text: My record in Cubewell on " + PlanetTitle("Earth2") +
                               ": " + std::to_string(over.score) +
                               "! Can you beat it? https://cubewell.example/store";
    EXPECT_EQ(Count(after.log, shared), 1) << after.log;
    EXPECT_EQ(Count(after.log, "Tooltip: Copied to the clipboard"), 1);
}

}  // namespace
}  // namespace game
