// The planet catalogue built from data/levels/: shop order, lookups, what the rest of the game
// reads from it (leaderboards, music), a fourth planet from one more file, and the level files
// that are refused at start-up with file, member and reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "audio/AudioResources.h"
#include "core/AuthoredData.h"
#include "core/PrefKeys.h"
#include "platform/engine/Resources.h"
#include "services/PlayGamesScript.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The names keep the catalogue's order, so comparing the result checks the sorting as well as
// which planets are there.
std::vector<std::string> SceneNames(const Levels& levels) {
    std::vector<std::string> out;
    for (const LevelInShop& p : levels.levels)
        out.push_back(p.sceneName);
    return out;
}

std::vector<std::string> TrackNames() {
    std::vector<std::string> out;
    for (const AudioEntry& t : AudioResources::MusicTracks())
        out.push_back(t.name);
    return out;
}

TEST(PlanetCatalogue, ShippedPlanetsInShopOrderWithWhatDiffersBetweenThem) {
    std::string error;
    // Load fills the shared catalogue that Planets, Level, LevelsId and MusicTracks read below, so
    // it has to succeed first.
    ASSERT_TRUE(AuthoredData::Load(&error)) << error;
    const Levels& planets = AuthoredData::Planets();
    EXPECT_EQ(SceneNames(planets), (std::vector<std::string>{"Earth2", "Tower", "TrappistH"}));
    EXPECT_EQ(planets.levels.front().sceneName, PrefKeys::FirstLevel);
    EXPECT_EQ(planets.levels.front().price, 0);

    const LevelInShop* tower = planets["Tower"];
    ASSERT_NE(tower, nullptr);
    // The lookup gives a pointer to the entry inside the catalogue, not to a copy, and null for a
    // name that is not there.
    EXPECT_EQ(tower, &planets.levels[1]);
    EXPECT_EQ(&tower->levelSetting, AuthoredData::Level("Tower"));
    EXPECT_EQ(tower->scenery, "tower");
    EXPECT_EQ(tower->figureSet, "Tower");
    EXPECT_EQ(planets["Mars"], nullptr);
    EXPECT_EQ(planets["tower"], nullptr);  // scene names are case-sensitive, as stored keys are

    // Visits each pair once, with b the earlier planet. The strict comparison of order therefore
    // also rules out two planets sharing a place.
    for (size_t i = 0; i < planets.levels.size(); ++i)
        for (size_t k = 0; k < i; ++k) {
            const LevelInShop &a = planets.levels[i], &b = planets.levels[k];
            EXPECT_LT(b.order, a.order);
            EXPECT_NE(a.leaderboard, b.leaderboard);
            EXPECT_NE(a.scenery, b.scenery);
            EXPECT_NE(a.mood.skyTop, b.mood.skyTop);
            EXPECT_NE(a.music, b.music);
        }

    // Leaderboards and music are the catalogue's, in its order.
    EXPECT_EQ(PlayGamesScript::LevelsId(), (std::vector<std::pair<std::string, std::string>>{
                                               {"Earth2", "leaderboard_city"},
                                               {"Tower", "leaderboard_tower"},
                                               {"TrappistH", "leaderboard_north_pole"}}));
    EXPECT_EQ(PlayGamesScript::LeaderboardOf("TrappistH"), "leaderboard_north_pole");
    EXPECT_EQ(PlayGamesScript::LeaderboardOf("Mars"), "");
    EXPECT_EQ(TrackNames(), (std::vector<std::string>{"SunnyCity", "DuskTower", "PolarNight"}));
}

// A copy of the shipped authored data in a folder of its own; the shipped data is loaded again
// afterwards, for the tests that follow.
class PlanetFiles : public ::testing::Test {
  protected:
    // The process id keeps test programs running at the same time out of each other's folder, and
    // clearing it first removes leftovers. The target folders are created beforehand because a
    // recursive copy does not make missing parents, such as Sound for Sound/Music.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("cubewell-planets-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        for (const char* part : {"levels", "figures", "Sound/Music"}) {
            fs::create_directories(dir / part);
            fs::copy(fs::path(engine::Resources::dataDir()) / part, dir / part,
                     fs::copy_options::recursive);
        }
        fs::copy_file(fs::path(engine::Resources::dataDir()) / "skins.json", dir / "skins.json");
    }
    // LoadFrom works on the same shared catalogue as Load, so deleting the folder is not enough:
    // the shipped data has to be read in again.
    void TearDown() override {
        fs::remove_all(dir);
        std::string error;
        EXPECT_TRUE(AuthoredData::Load(&error)) << error;
    }
    // A missing or malformed file makes the parser throw, which ends the test.
    Json Read(const std::string& relative) {
        std::ifstream in(dir / relative);
        return Json::parse(in);
    }
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a following LoadFrom reads it. An existing file is replaced.
    void Write(const std::string& relative, const Json& j) { std::ofstream(dir / relative) << j; }
    // A planet like TrappistH (its look, figures and mood) under another name.
    Json Moon() {
        // The copy still has TrappistH's order, so each test sets its own to avoid a clash. The
        // leaderboard has to be new because two planets may not share one, and music is removed
        // because a planet can do without a track.
        Json moon = Read("levels/TrappistH.json");
        moon["nameKey"] = "Moon";
        moon["leaderboard"] = "leaderboard_moon";
        moon["figureSet"] = "TrappistH";
        moon.erase("music");
        return moon;
    }

    fs::path dir;
};

TEST_F(PlanetFiles, AFourthPlanetTakesItsPlaceInTheShopAndBringsItsMusic) {
    Json moon = Moon();
    moon["order"] = 2;
    moon["music"] = "Sound/Music/Moon.wav";
    // The track has to exist before loading, since a level naming a missing music file is refused.
    fs::copy_file(dir / "Sound/Music/PolarNight.wav", dir / "Sound/Music/Moon.wav");
    Write("levels/Moon.json", moon);
    Json tower = Read("levels/Tower.json");
    // Tower ships with order 2, the place Moon takes here. Moving it to 10 frees that place and
    // also puts it behind TrappistH.
    tower["order"] = 10;
    Write("levels/Tower.json", tower);

    std::string error;
    ASSERT_TRUE(AuthoredData::LoadFrom(dir.string(), &error)) << error;
    const Levels& planets = AuthoredData::Planets();
    EXPECT_EQ(SceneNames(planets),
              (std::vector<std::string>{"Earth2", "Moon", "TrappistH", "Tower"}));
    EXPECT_EQ(AuthoredData::LevelNames(), SceneNames(planets));
    // The figure set is shared, read once.
    EXPECT_EQ(AuthoredData::Figures("Moon"), AuthoredData::Figures("TrappistH"));
    EXPECT_EQ(PlayGamesScript::LeaderboardOf("Moon"), "leaderboard_moon");
    EXPECT_EQ(PlayGamesScript::LevelsId()[1],
              std::make_pair(std::string("Moon"), std::string("leaderboard_moon")));
    EXPECT_EQ(TrackNames(),
              (std::vector<std::string>{"SunnyCity", "Moon", "PolarNight", "DuskTower"}));

    // Two planets with one track: it is listed once, so it is not heard more often.
    moon["music"] = "Sound/Music/PolarNight.wav";
    Write("levels/Moon.json", moon);
    ASSERT_TRUE(AuthoredData::LoadFrom(dir.string(), &error)) << error;
    EXPECT_EQ(TrackNames(), (std::vector<std::string>{"SunnyCity", "PolarNight", "DuskTower"}));
}

// Each case names the file to change, the change, and the text the error must contain. The file
// blamed can be another one: giving Moon order 2 is reported against Tower, which already holds
// that place.
TEST_F(PlanetFiles, BadLevelFilesStopStartUpWithFileMemberAndReason) {
    struct Case {
        std::string file;
        std::function<void(Json&)> change;
        std::string message;
    } cases[] = {
        {"levels/Moon.json", [](Json& j) { j["order"] = 2; },
         "data/levels/Tower.json: order = 2, the same place in the planet shop as "
         "data/levels/Moon.json"},
        {"levels/Moon.json", [](Json& j) { j["leaderboard"] = "leaderboard_city"; },
         "data/levels/Moon.json: leaderboard = \"leaderboard_city\", already the leaderboard of "
         "data/levels/Earth2.json"},
        {"levels/Earth2.json", [](Json& j) { j["order"] = 5; },
         "data/levels/Tower.json: order = 2 puts it before Earth2 (order 5), but the first level "
         "a new player starts on must be the first planet of the shop"},
        {"levels/Moon.json", [](Json& j) { j["order"] = 0; },
         "data/levels/Moon.json: order = 0, the place in the planet shop must be 1 or more"},
        {"levels/Moon.json", [](Json& j) { j["music"] = "Sound/Music/Moon.wav"; },
         "data/levels/Moon.json: music = \"Sound/Music/Moon.wav\", there is no such file in the "
         "data folder"},
        {"levels/Moon.json", [](Json& j) { j["music"] = "../../outside.wav"; },
         "data/levels/Moon.json: music = \"../../outside.wav\", must be a WAV file inside the data "
         "folder"},
        {"levels/Moon.json", [](Json& j) { j.erase("nameKey"); },
         "data/levels/Moon.json: nameKey: missing"},
        {"levels/Moon.json", [](Json& j) { j["scenery"] = "ice floe"; },
         "data/levels/Moon.json: scenery = \"ice floe\", must be letters, digits, '_' and '-'"},
        {"levels/Moon.json", [](Json& j) { j["leaderboard"] = ""; },
         "data/levels/Moon.json: leaderboard: must name the planet's leaderboard"},
        {"levels/Moon.json", [](Json& j) { j["price"] = -1; },
         "data/levels/Moon.json: price = -1, must be 0 or more"},
        {"levels/Moon.json", [](Json& j) { j.erase("mood"); },
         "data/levels/Moon.json: mood: missing"},
        {"levels/Moon.json",
         [](Json& j) {
             // Only the middle channel is out of range, so the message has to point at index 1.
             j["mood"]["skyTop"] = Json::array({0, 300, 0});
         },
         "data/levels/Moon.json: mood.skyTop[1] = 300, a channel must be 0 to 255"},
        {"levels/Moon.json", [](Json& j) { j["mood"]["sunAngles"][0] = -20; },
         "data/levels/Moon.json: mood.sunAngles[0] = -20, the sun's pitch must be a number from 0 "
         "to 90"},
        {"levels/Moon.json",
         [](Json& j) {
             // Pairs that begin with a string become a JSON object, while the bare numbers become
             // an array. The colour is valid, leaving the end at 20 before the start at 90 as the
             // only mistake.
             j["mood"]["fog"] = {{"color", {1, 2, 3}}, {"start", 90}, {"end", 20}};
         },
         "data/levels/Moon.json: mood.fog.end = 20, the fog must end beyond its start"},
        {"levels/Moon 2.json", [](Json&) {},
         "data/levels/Moon 2.json: the file name is the level's scene name and part of its "
         "stored keys"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Every case starts from a fresh copy. Otherwise an earlier change, such as Earth2 moved
        // to order 5, would stay in the folder and cause the wrong error in the cases after it.
        TearDown();
        SetUp();
        // Moon is first written as a valid fourth planet, with order 4 behind the shipped three,
        // so that the case's own change is what gets refused.
        Write("levels/Moon.json", [&] {
            Json moon = Moon();
            moon["order"] = 4;
            return moon;
        }());
        // Moon 2.json does not exist yet, so its content is taken from Moon.json and saved under
        // the new name. It then repeats Moon's order and leaderboard too, yet the error has to be
        // about the file name.
        Json j = Read(c.file == "levels/Moon 2.json" ? "levels/Moon.json" : c.file);
        c.change(j);
        Write(c.file, j);
        std::string error;
        EXPECT_FALSE(AuthoredData::LoadFrom(dir.string(), &error));
        // Looks for the message as a part of the error, so other text around it does not matter.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace game
