// The three shops in the real binary, driven by input scripts the way a player's finger would:
// from the level through the pause menu's shop buttons into a shop, swipes, purchases and the
// ways back. And a purchase survives the app being killed right after its sound: it is stored
// before anything shows it.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/GameBinary.h"
#include "e2e/PlayerData.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// Where the widgets are on the default 540 x 960 window, as fractions of the screen.
constexpr const char* kShopMenu = "0.383 0.0625";  // the pause menu bar's shop button
constexpr const char* kToPlanets = "0.187 0.161";  // its sub-menu
constexpr const char* kToBlocks = "0.383 0.161";
constexpr const char* kToBoosts = "0.578 0.161";
constexpr const char* kPlanetAction = "0.5 0.173";     // the planet shop's action button
constexpr const char* kSkinAction = "0.5 0.178";       // the skin shop's action button
constexpr const char* kSkinBack = "0.741 0.065";       // the skin shop's back button
constexpr const char* kBombBuy = "0.818 0.763";        // the buy button of the first boost panel
constexpr const char* kBombRadiusBuy = "0.818 0.612";  // ... of the second (BombUpdate)
constexpr const char* kMagnetPanel = "0.3 0.31";       // the fourth panel (Magnet), off its button
constexpr const char* kMagnetBuy = "0.818 0.31";

// A swipe to the left (towards the next planet or skin set) starting at `frame`.
std::string SwipeLeft(int frame) {
    return std::to_string(frame) + " down 0.8 0.6\n" + std::to_string(frame + 1) +
           " move 0.6 0.6\n" + std::to_string(frame + 2) + " move 0.4 0.6\n" +
           std::to_string(frame + 3) + " up 0.4 0.6\n";
}
std::string Tap(int frame, const char* where) {
    return std::to_string(frame) + " tap " + where + "\n";
}

class ShopsE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = game::FreshTestFolder("shops");
        game::MarkTutorialSeen(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Sets up the player's stored values before a run.
    void Given(const std::function<void()>& set) {
        engine::Prefs::OpenDataDir(dir.string());
        set();
        engine::Prefs::SetStore(nullptr);
    }
    std::string Script(const std::string& text) {
        const fs::path p = dir / "input.txt";
        std::ofstream(p) << text;
        return p.string();
    }
    int Run(const std::string& args) {
        return game::RunGameQuietly("--headless --seed 3 " + args + " --player-data " +
                                    dir.string());
    }
    nlohmann::json Prefs() { return game::DumpedPrefs("--player-data " + dir.string()); }
    std::string Log() { return game::ReadText(dir / "cubewell.log"); }
    // The scenes loaded, in order, from the log.
    std::vector<std::string> Scenes() {
        std::vector<std::string> scenes;
        std::istringstream in(Log());
        const std::string mark = "Scene loaded: ";
        for (std::string line; std::getline(in, line);)
            if (const size_t at = line.find(mark); at != std::string::npos)
                scenes.push_back(line.substr(at + mark.size()));
        return scenes;
    }

    fs::path dir;
};

// What Tower costs in the authored data the binary plays (prices are tuned with the economy).
float TowerPrice() {
    std::ifstream in(std::string(CUBEWELL_DATA_DIR) + "/levels/Tower.json");
    return nlohmann::json::parse(in, nullptr, false).value("price", -1.0f);
}

TEST_F(ShopsE2E, SwipeToAPlanetOpenItEnterItAndComeBackWithTheBackKey) {
    Given([] {
        engine::Prefs::SetInt("RecordEarth2Score", 300);
        engine::Prefs::SetFloat("Money", 600.0f);
    });
    const std::string script = Tap(30, kShopMenu) + Tap(60, kToPlanets) + SwipeLeft(150) +
                               Tap(260, kPlanetAction) +  // open Tower with 600
                               Tap(300, kPlanetAction) +  // and go there
                               Tap(360, kShopMenu) + Tap(390, kToPlanets) +
                               "470 key Escape down\n472 key Escape up\n560 quit\n";
    ASSERT_EQ(Run("--level Earth2 --input " + Script(script)), 0);
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["Money"]["value"].get<float>(), 600.0f - TowerPrice());
    EXPECT_EQ(prefs["LastOpenedPlanet"]["value"], "Tower");
    EXPECT_EQ(prefs["LastLoadedLevel"]["value"], "Tower");
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"0", "Earth2", "PlanetShop", "Tower",
                                                  "PlanetShop", "Tower"}));
}

TEST_F(ShopsE2E, BuyASkinSetChooseItAndTheNextPieceInPlayUsesIt) {
    Given([] { engine::Prefs::SetFloat("Money", 300.0f); });
    std::string script = Tap(30, kShopMenu) + Tap(60, kToBlocks) + SwipeLeft(150) +
                         Tap(230, kSkinAction) +  // buy Stone for 300
                         Tap(260, kSkinAction) +  // and choose it
                         Tap(290, kSkinBack);
    // Back in the level: play, drop three pieces (the falling one and the one in the preview
    // were made before the shop), then leave.
    script += Tap(400, "0.5 0.5");
    for (int f : {440, 500, 560})
        script +=
            std::to_string(f) + " key Space down\n" + std::to_string(f + 2) + " key Space up\n";
    script += "640 quit\n";
    ASSERT_EQ(Run("--level Earth2 --input " + Script(script)), 0);
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["Money"]["value"].get<float>(), 0.0f);
    EXPECT_EQ(prefs["BuyBlocks"]["value"], "True,True,False,False,False");
    EXPECT_EQ(prefs["CurrentBlocks"]["value"], 1);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"0", "Earth2", "BlockShop", "Earth2"}));
    ASSERT_TRUE(prefs.contains("LevelSaveEarth2"));
    const nlohmann::json game =
        nlohmann::json::parse(prefs["LevelSaveEarth2"]["value"].get<std::string>());
    EXPECT_EQ(game["BlockCustomizationSetNum"], 1) << "the falling piece";
    EXPECT_EQ(game["nextBlock"]["BlockCustomizationSetNum"], 1) << "the piece after it";
}

TEST_F(ShopsE2E, BuyABoostAndAnUpgradeSelectWithinTheKindsAndBeRefusedForMoney) {
    Given([] { engine::Prefs::SetFloat("Money", 400.0f); });
    const std::string script = Tap(30, kShopMenu) + Tap(60, kToBoosts) +
                               Tap(150, kBombBuy) +        // a bomb: 50, and it is in play
                               Tap(170, kBombRadiusBuy) +  // radius 2: 300
                               Tap(190, kMagnetPanel) +    // one kind allowed: the magnet only
                               Tap(210, kMagnetBuy) +      // 80 of the 50 left: refused
                               "240 key Escape down\n242 key Escape up\n300 quit\n";
    ASSERT_EQ(Run("--level Earth2 --input " + Script(script)), 0);
    const nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["Money"]["value"].get<float>(), 50.0f);
    const nlohmann::json doc =
        nlohmann::json::parse(prefs["BoostsSave"]["value"].get<std::string>());
    const nlohmann::json& items = doc["$values"];
    EXPECT_EQ(items[0]["uniqName"], "Bomb");
    EXPECT_EQ(items[0]["count"], 1);
    EXPECT_EQ(items[0]["isSelected"], false);
    EXPECT_EQ(items[1]["uniqName"], "BombUpdate");
    EXPECT_EQ(items[1]["currentLevel"], 2);
    EXPECT_EQ(items[3]["uniqName"], "Magnet");
    EXPECT_EQ(items[3]["count"], 0);
    EXPECT_EQ(items[3]["isSelected"], true);
    EXPECT_EQ(Scenes(), (std::vector<std::string>{"0", "Earth2", "BoostShop", "Earth2"}));
}

TEST_F(ShopsE2E, APurchaseKilledRightAfterItsSoundIsKept) {
    struct Case {
        const char* name;
        std::string script;
        const char* logged;
        std::function<void(const nlohmann::json&)> check;
    };
    const Case cases[] = {
        {"planet",
         Tap(30, kShopMenu) + Tap(60, kToPlanets) + SwipeLeft(150) + Tap(260, kPlanetAction),
         "Opened the planet Tower",
         [](const nlohmann::json& p) {
             EXPECT_EQ(p["LastOpenedPlanet"]["value"], "Tower");
             EXPECT_EQ(p["Money"]["value"].get<float>(), 1000.0f - TowerPrice());
         }},
        {"skin set",
         Tap(30, kShopMenu) + Tap(60, kToBlocks) + SwipeLeft(150) + Tap(230, kSkinAction),
         "Bought the skin set Stone",
         [](const nlohmann::json& p) {
             EXPECT_EQ(p["BuyBlocks"]["value"], "True,True,False,False,False");
             EXPECT_EQ(p["Money"]["value"].get<float>(), 700.0f);
         }},
        {"boost", Tap(30, kShopMenu) + Tap(60, kToBoosts) + Tap(150, kBombBuy),
         "Boost bought: Bomb",
         [](const nlohmann::json& p) {
             const nlohmann::json doc =
                 nlohmann::json::parse(p["BoostsSave"]["value"].get<std::string>());
             EXPECT_EQ(doc["$values"][0]["count"], 1);
             EXPECT_EQ(p["Money"]["value"].get<float>(), 950.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        game::MarkTutorialSeen(dir);
        Given([] {
            engine::Prefs::SetInt("RecordEarth2Score", 300);
            engine::Prefs::SetFloat("Money", 1000.0f);
        });
        const std::string script = Script(c.script);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const std::string d = dir.string();
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
            execl(CUBEWELL_BINARY, CUBEWELL_BINARY, "--headless", "--level", "Earth2", "--input",
                  script.c_str(), "--player-data", d.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int i = 0; i < 800 && Log().find(c.logged) == std::string::npos; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game ended before it was killed";
        ASSERT_NE(Log().find(c.logged), std::string::npos);
        const nlohmann::json prefs = Prefs();
        ASSERT_TRUE(prefs.is_object());
        c.check(prefs);
    }
}

}  // namespace
