// The first game of a fresh installation in the simple scheme, played by the real binary from an
// input script: the tutorial's pages open in order, each is confirmed with its OK button and
// completes on the player's action 1.5 real seconds later; the preference "SimpleTutorial" is
// written when the tutorial is offered, so the next game shows none; and a page whose
// completion is pending when the game ends never completes.
//
// The game data is a copy of the shipped data with a small well (3 x 3) and single cubes that
// fall slowly, so a script knows where every piece is and can fill a layer: each piece enters
// the middle column, the arrow keys move it a column and Space drops it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "core/AuthoredData.h"
#include "e2e/GameBinary.h"
#include "e2e/InputScript.h"
#include "e2e/PlayScreenSpots.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/storage/Prefs.h"
#include "scenes/LevelScene.h"
#include "scenes/PrepareLevelScenes.h"
#include "session/TutorialTemplates.h"
#include "session/UIController.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// The page's delay, in frames of the binary's fixed 1/60 s.
constexpr long kDelayFrames = 90;

using Script = InputScript;

// Where the OK button of a tutorial page is on the binary's default window, as fractions.
glm::vec2 OkButtonAt() {
    return PlayScreenSpot(
        "OkBtn",
        [](UIController& ui) {
            engine::Instantiate(*engine::Resources::Load("Tutorial/Page"), ui.node());
        },
        30);
}

struct PageLine {
    std::string text;
    long shown = -1, confirmed = -1, completed = -1;
};

class TutorialE2E : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PrepareLevelScenes());
        engine::Log::SetStderrLevel(engine::LogLevel::Warning);
        TutorialTemplates::Register();
        ok = OkButtonAt();
    }
    static void TearDownTestSuite() {
        engine::Log::SetStderrLevel(engine::LogLevel::Info);
        engine::Prefs::SetStore(nullptr);
    }
    void SetUp() override {
        root = FreshTestFolder("tutorial");
        fs::create_directories(root / "player");
        fs::copy(CUBEWELL_DATA_DIR, root / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    // The first level as a small well of `height` layers with slow single cubes.
    void SmallWell(int height) {
        const fs::path level = root / "data" / "levels" / "Earth2.json";
        nlohmann::json j = nlohmann::json::parse(ReadText(level));
        j["fieldSize"] = {3, height, 3};
        // Pieces wait 5 below the camera until they are dropped: above the top of the well.
        j["cameraHeight"] = height + 7;
        j["speedFall"] = 20;
        j["startTime"] = 600;
        std::ofstream(level) << j.dump(2);
        std::ofstream(root / "data" / "figures" / "Earth2.json")
            << R"({"figures": [{"name": "Cube", "minBlocksLowered": 0, "rotated": false,
                                "cubes": [[0, 0, 0]]}]})";
    }

    // Runs the game headless on the test's folders; returns this run's part of the log.
    std::string Play(long frames, const Script& script) {
        const fs::path file = root / ("script" + std::to_string(++runs) + ".txt");
        script.Write(file);
        const size_t before = ReadText(root / "player" / "cubewell.log").size();
        const std::string args = "--headless --seed 5 --frames " + std::to_string(frames) +
                                 " --player-data " + (root / "player").string() + " --game-data " +
                                 (root / "data").string() + " --input " + file.string();
        EXPECT_EQ(RunGameQuietly(args), 0) << args;
        return ReadText(root / "player" / "cubewell.log").substr(before);
    }
    nlohmann::json Prefs() { return DumpedPrefs("--player-data " + (root / "player").string()); }

    // The pages of a run's log in the order they were shown, with their frames.
    static std::vector<PageLine> Pages(const std::string& log) {
        static const std::regex shown(
            R"(Tutorial SimpleTutorial: page \d+ of \d+ \((\w+),.*\) shown at frame (\d+))");
        static const std::regex event(
            R"(Tutorial page (\w+) (confirmed|completed) at frame (\d+))");
        std::vector<PageLine> pages;
        for (std::sregex_iterator it(log.begin(), log.end(), shown), end; it != end; ++it)
            pages.push_back({(*it)[1], std::stol((*it)[2])});
        for (std::sregex_iterator it(log.begin(), log.end(), event), end; it != end; ++it)
            for (PageLine& p : pages)
                if (p.text == (*it)[1])
                    ((*it)[2] == "confirmed" ? p.confirmed : p.completed) = std::stol((*it)[3]);
        return pages;
    }

    static inline glm::vec2 ok;
    static constexpr glm::vec2 kTouchToPlay{0.5f, 0.55f};
    fs::path root;
    int runs = 0;
};

// The player's side of the tutorial up to the quick-drop page, from the touch that starts play.
// `spread` sends the pieces to different columns; without it they pile up in the middle one.
// Returns the frame of each page's last counted action (0 for a page that only needs OK).
std::vector<long> FirstPages(Script& s, glm::vec2 ok, bool spread) {
    s.Tap(60, {0.5f, 0.55f});
    // Welcome opens about 4 s after play starts; OK, then the first cube drops in the middle.
    s.Tap(360, ok);
    s.Key(370, "Space");
    // Moving: three moves (left, back, right) send the second cube to the right column.
    s.Tap(500, ok);
    s.Key(510, "Left");
    s.Key(520, "Right");
    s.Key(530, spread ? "Right" : "Left");
    if (!spread)
        s.Key(535, "Right");  // back to the middle; the page counts no more
    s.Key(545, "Space");
    // Rolling (a cube does not turn, but every turn command counts); the third cube goes left.
    s.Tap(680, ok);
    s.Key(690, "W");
    s.Key(700, "S");
    if (spread)
        s.Key(710, "Left");
    s.Key(720, "Space");
    // The camera turns and back; then the fourth cube, which the page caught before it reached
    // its place above the well, goes up a row.
    s.Tap(850, ok);
    s.Key(855, "Q");
    s.Key(865, "E");
    if (spread)
        s.Key(880, "Up");
    s.Key(885, "Space");
    // The quick drop: the fifth cube (caught by the page just after it appeared; it needs a
    // third of a second of play to reach its place) goes down a row and is dropped.
    s.Tap(1030, ok);
    if (spread)
        s.Key(1050, "Down");
    s.Key(1055, "Space");
    return {0, 530, 700, 865, 1055};
}

TEST_F(TutorialE2E, TheFirstGameShowsThePagesInOrderAndTheNextNone) {
    SmallWell(8);
    Script s;
    std::vector<long> actions = FirstPages(s, ok, true);
    // Clearing a layer: the four corners fill the bottom layer, and it clears.
    s.Tap(1200, ok);
    const char* corners[4][2] = {
        {"Up", "Left"}, {"Up", "Right"}, {"Down", "Left"}, {"Down", "Right"}};
    long f = 1210;
    for (auto& c : corners) {
        s.Key(f, c[0]);
        s.Key(f + 5, c[1]);
        s.Key(f + 10, "Space");
        f += 120;
    }
    const long lastDrop = f - 110;
    s.Tap(1800, ok);  // the clock
    s.Tap(1960, ok);  // good luck
    const std::string log = Play(2200, s);

    const std::vector<PageLine> pages = Pages(log);
    std::vector<std::string> order;
    for (const PageLine& p : pages)
        order.push_back(p.text);
    ASSERT_EQ(order, (std::vector<std::string>{"Welcome", "MovePiece", "RotatePiece", "TurnCamera",
                                               "QuickDrop", "FillLayer", "Clock", "GoodLuck"}))
        << log;
    actions.push_back(0);  // FillLayer: checked below
    actions.push_back(0);
    actions.push_back(0);
    for (size_t i = 0; i < pages.size(); ++i) {
        const PageLine& p = pages[i];
        SCOPED_TRACE(p.text);
        ASSERT_GT(p.confirmed, p.shown);
        ASSERT_GT(p.completed, p.confirmed);
        // A page completes 1.5 real seconds after its last needed action, or after OK.
        const long from = actions[i] > 0 ? actions[i] : p.confirmed;
        if (p.text != "FillLayer") {
            EXPECT_GE(p.completed - from, kDelayFrames);
            EXPECT_LE(p.completed - from, kDelayFrames + 2);
        }
        if (i + 1 < pages.size()) {
            EXPECT_EQ(pages[i + 1].shown, p.completed);  // the next page follows at once
        }
    }
    // The layer cleared when the last corner landed, after its drop.
    EXPECT_GT(pages[5].completed, lastDrop + kDelayFrames);
    EXPECT_LT(pages[5].completed, lastDrop + kDelayFrames + 90);
    EXPECT_NE(log.find("Tutorial SimpleTutorial finished"), std::string::npos);
    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["SimpleTutorial"]["value"], 1);

    // The next game: no tutorial.
    Script again;
    again.Tap(60, kTouchToPlay);
    const std::string next = Play(900, again);
    EXPECT_NE(next.find("Scene loaded: Earth2"), std::string::npos);
    EXPECT_EQ(next.find("Tutorial SimpleTutorial"), std::string::npos) << next;
}

TEST_F(TutorialE2E, APageStillPendingWhenTheGameEndsNeverCompletes) {
    // Four cubes fill the middle column of a well 4 deep; the quick drop the fifth page asks for
    // makes the fifth stick out of the top, which ends the game within the page's delay.
    SmallWell(4);
    Script s;
    FirstPages(s, ok, false);
    const std::string log = Play(2400, s);
    const std::vector<PageLine> pages = Pages(log);
    ASSERT_EQ(pages.size(), 5u) << log;
    const PageLine& drop = pages.back();
    EXPECT_EQ(drop.text, "QuickDrop");
    EXPECT_GT(drop.confirmed, 0);
    EXPECT_EQ(drop.completed, -1);
    const size_t over = log.find("Game over on Earth2");
    ASSERT_NE(over, std::string::npos) << log;
    EXPECT_EQ(log.find("Tutorial SimpleTutorial: page 6"), std::string::npos);
}

// A first game that ends before the tutorial does leaves the pages still to come for the next
// game: there the tutorial goes on after the same delay from the page the end came on (here the
// page after the quick drop, whose action was done), confirmed with the keyboard this time. The
// pages left are taken as they are offered: a game left before they finish does not bring them
// back, as a first tutorial left so is not offered again.
TEST_F(TutorialE2E, AGameEndingBeforeTheTutorialLeavesThePagesLeftForTheNextGame) {
    SmallWell(4);
    Script first;
    FirstPages(first, ok, false);
    ASSERT_NE(Play(2400, first).find("Game over on Earth2"), std::string::npos);
    EXPECT_EQ(Prefs()["SimpleTutorialPage"]["value"], 5);

    Script next;
    next.Tap(60, kTouchToPlay);
    next.Key(400, "Enter");  // OK, by the keyboard
    const std::string log = Play(600, next);
    EXPECT_NE(log.find("Tutorial SimpleTutorial goes on from page 6 of 8"), std::string::npos)
        << log;
    const std::vector<PageLine> pages = Pages(log);
    ASSERT_EQ(pages.size(), 1u) << log;
    EXPECT_EQ(pages[0].text, "FillLayer");
    EXPECT_GE(pages[0].shown, 60 + 240);  // the tutorial's delay of 4 s
    EXPECT_GT(pages[0].confirmed, pages[0].shown);
    EXPECT_FALSE(Prefs().contains("SimpleTutorialPage"));

    Script third;
    third.Tap(60, kTouchToPlay);
    EXPECT_EQ(Play(600, third).find("Tutorial SimpleTutorial"), std::string::npos);
}

}  // namespace
}  // namespace game
