// Planets are data: the real binary, pointed with --data at a copy of the authored data, plays a
// fourth planet that only its level file (and its title in the language file) adds, and refuses
// to start on level files it cannot build, naming the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameBinary.h"

namespace {

namespace fs = std::filesystem;

using game::ReadText;

class PlanetsE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        root = game::FreshTestFolder("planets");
        authored = root / "authored";
        fs::copy(CUBEWELL_DATA_DIR, authored, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(root); }

    // Runs the game on the copied authored data and a player folder of its own.
    game::BinaryRun Run(const std::string& args, const std::string& player = "player") {
        return game::RunGameKeepingErrors(
            args + " --data " + authored.string() + " --data-dir " + (root / player).string(),
            root / "stderr.txt");
    }
    nlohmann::json Prefs(const std::string& player = "player") {
        return nlohmann::json::parse(Run("--dump-prefs", player).out, nullptr, false);
    }

    void Write(const std::string& relative, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next run starts. An existing file is replaced.
        std::ofstream(authored / relative) << text;
    }
    // The planet "Moon": a short clock, the polar look under its own sky, the figures of
    // TrappistH, the polar music, its own leaderboard.
    static nlohmann::json Moon() {
        return nlohmann::json::parse(R"({
            "nameKey": "Moon", "order": 4, "price": 3000, "openRecord": 500,
            "leaderboard": "leaderboard_moon", "music": "Sound/Music/PolarNight.wav",
            "scenery": "polar", "figureSet": "TrappistH",
            "mood": {"skyTop": [4, 4, 10], "skyHorizon": [60, 60, 70], "ambient": [90, 90, 100],
                     "sunColor": [240, 240, 255], "sunIntensity": 0.9, "sunAngles": [30, 10, 0]},
            "fieldSize": [5, 12, 5], "startTime": 60, "layerTimeBonus": 6,
            "moneyBonusMultiplier": 3, "starsHighscore": [100, 300, 500]
        })");
    }
    // The title of the Moon in both languages, in the copied language file.
    void AddMoonTitle() {
        std::string lang = ReadText(authored / "LangFile.xml");
        const std::string group = "<group id=\"Planets\">";
        const size_t at = lang.find(group);
        // A failed assertion here leaves only this helper, and the test goes on without the title.
        // Call it once for each fresh copy, as a second call would insert the string again.
        ASSERT_NE(at, std::string::npos);
        lang.insert(at + group.size(),
                    "<string id=\"Moon\"><text lang=\"en\">Moon</text>"
                    "<text lang=\"ru\">Луна</text></string>");
        Write("LangFile.xml", lang);
    }

    fs::path root, authored;
};

TEST_F(PlanetsE2E, AFourthPlanetFromItsLevelFilePlaysToGameOver) {
    Write("levels/Moon.json", Moon().dump(2));
    AddMoonTitle();

    game::BinaryRun r = Run("--headless --autoplay --seed 7 --games 1 --level Moon");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json game = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(game.is_object()) << r.out;
    EXPECT_EQ(game["level"], "Moon");
    EXPECT_TRUE(game["end"] == "time" || game["end"] == "overflow") << r.out;
    EXPECT_GT(game["pieces"].get<int>(), 10);
    EXPECT_GT(game["score"].get<int>(), 0);

    const std::string log = ReadText(root / "player" / "cubewell.log");
    EXPECT_NE(log.find("Authored data loaded: 4 levels"), std::string::npos);
    EXPECT_NE(log.find("Scene loaded: Moon"), std::string::npos);
    EXPECT_EQ(log.find("[WARNING]"), std::string::npos) << log;
    EXPECT_EQ(log.find("[ERROR]"), std::string::npos) << log;

    // Its record is kept under its scene name and reported to its own leaderboard.
    nlohmann::json prefs = Prefs();
    EXPECT_EQ(prefs["LastLoadedLevel"]["value"], "Moon");
    EXPECT_EQ(prefs["RecordMoonScore"]["value"], game["score"]);
    const nlohmann::json boards =
        nlohmann::json::parse(ReadText(root / "player" / "leaderboards.json"), nullptr, false);
    EXPECT_EQ(boards["leaderboard_moon"]["bests"][0]["score"], game["score"]);

    // The next boot reopens it.
    ASSERT_EQ(Run("--headless --frames 30").status, 0);
    const std::string again = ReadText(root / "player" / "cubewell.log");
    EXPECT_NE(again.find("Scene loaded: Moon", again.rfind("Scene loaded: 0")), std::string::npos);

    // The shipped planets play exactly as they do without the fourth one.
    const std::string withMoon = Run("--headless --autoplay --seed 7 --games 1", "other").out;
    fs::remove_all(authored / "levels" / "Moon.json");
    EXPECT_EQ(withMoon, Run("--headless --autoplay --seed 7 --games 1", "third").out);
    EXPECT_NE(withMoon.find("\"level\":\"Earth2\""), std::string::npos);
}

TEST_F(PlanetsE2E, LevelFilesTheGameCannotBuildStopStartUpNamingTheFile) {
    struct Case {
        const char* what;
        std::function<void()> change;
        std::string message;
    };
    auto moonWith = [&](const char* member, nlohmann::json value) {
        return [=, this] {
            nlohmann::json moon = Moon();
            moon[member] = value;
            Write("levels/Moon.json", moon.dump());
            AddMoonTitle();
        };
    };
    const Case cases[] = {
        {"the first level's file is missing", [&] { fs::remove(authored / "levels/Earth2.json"); },
         "data/levels/Earth2.json: missing; Earth2 is the first level, the one a new player "
         "starts on"},
        {"no level files at all",
         [&] {
             fs::remove_all(authored / "levels");
             fs::create_directories(authored / "levels");
         },
         "data/levels: no level files"},
        {"a figure set that is not there", moonWith("figureSet", "Craters"),
         "data/figures/Craters.json: missing, every level needs a figure set "
         "(data/levels/Moon.json names it as its figureSet)"},
        {"a scenery kind no builder makes", moonWith("scenery", "craters"),
         "data/levels/Moon.json: scenery = \"craters\", there is no scenery of that kind"},
        {"a level named like another scene of the game",
         [&] {
             Write("levels/BoostShop.json", Moon().dump());
             AddMoonTitle();
         },
         "data/levels/BoostShop.json: the scene name \"BoostShop\" belongs to another scene of "
         "the game; rename the file"},
        {"a title the language file lacks", [&] { Write("levels/Moon.json", Moon().dump()); },
         "data/levels/Moon.json: nameKey = \"Moon\", data/LangFile.xml has no \"en\" text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(authored);
        fs::copy(CUBEWELL_DATA_DIR, authored, fs::copy_options::recursive);
        c.change();
        game::BinaryRun r = Run("--headless --frames 5");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("cubewell: " + c.message), std::string::npos) << r.err;
    }
}

TEST_F(PlanetsE2E, DataThatIsNotAFolderIsABadArgument) {
    fs::remove_all(authored);
    game::BinaryRun r = Run("--headless --frames 5");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("not a folder"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(root / "player"));
}

}  // namespace
