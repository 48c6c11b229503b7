// The shipped level, figure and skin files, and how a bad file stops start-up with file, entry
// and reason.

#include "core/AuthoredData.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/Block.h"
#include "core/CoreResources.h"
#include "platform/engine/Application.h"
#include "platform/engine/Resources.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Loads the real files through the same loader the game data comes from, then checks two things:
// the design rules the levels, figures and skins must meet, and that the names in the data resolve
// to registered resources.
TEST(AuthoredData, ShippedFilesAreValidAndMeetTheDesign) {
    std::string error;
    ASSERT_TRUE(AuthoredData::Load(&error)) << error;
    const std::vector<std::string> levels = AuthoredData::LevelNames();
    // The whole list is compared, order included, so adding, removing or renaming a shipped level
    // means changing this line too.
    EXPECT_EQ(levels, (std::vector<std::string>{"Earth2", "Tower", "TrappistH"}));
    const LevelSettingData* tower = AuthoredData::Level("Tower");
    for (const std::string& name : levels) {
        const LevelSettingData* level = AuthoredData::Level(name);
        ASSERT_NE(level, nullptr);
        EXPECT_GE(level->fieldSize.x, 3);
        EXPECT_GE(level->fieldSize.z, 3);
        // Tower is the yardstick for the other levels: its well must be strictly taller than
        // theirs and its floor area strictly smaller. Equal values fail.
        if (name != "Tower") {
            EXPECT_GT(tower->fieldSize.y, level->fieldSize.y);
            EXPECT_LT(tower->fieldSize.x * tower->fieldSize.z,
                      level->fieldSize.x * level->fieldSize.z);
        }
        const FigureSetData* set = AuthoredData::Figures(name);
        ASSERT_NE(set, nullptr);
        // A set needs both kinds of figure: one available with no blocks lowered, and one of four
        // or more cubes that comes later. A four-cube figure with minBlocksLowered 0 counts as a
        // starter but not as a larger one.
        bool starter = false, larger = false;
        for (const FigureData& f : set->figures) {
            starter |= f.minBlocksLowered == 0.0f;
            larger |= f.cubes.size() >= 4 && f.minBlocksLowered > 0.0f;
            if (f.cubes.size() == 1) {
                EXPECT_FALSE(f.rotated) << f.name;
            }
        }
        EXPECT_TRUE(starter && larger) << name;
    }
    const SkinCatalogueData& skins = AuthoredData::Skins();
    // Asserted rather than expected, because the next lines index the first set.
    ASSERT_GE(skins.sets.size(), 4u);
    EXPECT_TRUE(skins.sets[0].purchased);
    EXPECT_TRUE(skins.sets[0].colorizable);

    // Every template the data names is in the resource table after registration.
    engine::Application app;
    RegisterCoreResources();
    for (const FigureData* f : AuthoredData::AllFigures()) {
        // The path holds the figure's name but not its level, so two sets that use the same name
        // share one template. That is why a same-named figure with different cubes is refused
        // below.
        const engine::Prefab* prefab = engine::Resources::Load("Figures/" + f->name);
        ASSERT_NE(prefab, nullptr) << f->name;
    }
    // Skin names are looked up as they stand, without a folder prefix as for figures, so the data
    // itself must hold the full resource name.
    for (const SkinSetData& s : skins.sets) {
        EXPECT_TRUE(engine::Resources::Has(s.bomb.name));
        EXPECT_TRUE(engine::Resources::Has(s.shopModel.name));
    }
    std::shared_ptr<BlockSettings> settings = AuthoredData::MakeBlockSettings();
    for (auto& set : settings->blockSets) {
        EXPECT_NE(set->bombPrefab, nullptr);
        EXPECT_NE(set->prefabForShop, nullptr);
    }
}

// A copy of the shipped data folder with one file replaced.
class BadData : public ::testing::Test {
  protected:
    // Starts with a good load, so a later failed one has something to keep. The table tests also
    // call this by hand before each case; wiping the folder stops one case's bad file from
    // spoiling the next.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(AuthoredData::Load(&error)) << error;
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("cubewell-data-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const char* part : {"levels", "figures", "Sound/Music"}) {
            // The target is made first because a recursive copy creates just the last folder of a
            // path, and Sound/Music is two deep.
            fs::create_directories(dir / part);
            fs::copy(fs::path(engine::Resources::dataDir()) / part, dir / part,
                     fs::copy_options::recursive);
        }
        fs::copy_file(fs::path(engine::Resources::dataDir()) / "skins.json", dir / "skins.json");
    }
    void TearDown() override { fs::remove_all(dir); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before the load that follows.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(dir / relative) << text;
    }
    // If the load wrongly succeeds, the expectation here fails and the caller gets whatever text
    // was set, normally none, so its message search fails as well.
    std::string LoadError() {
        std::string error;
        EXPECT_FALSE(AuthoredData::LoadFrom(dir.string(), &error));
        return error;
    }
    fs::path dir;
};

// The marks stand where raw JSON goes, without quotes around them, so a case can put in a value of
// the wrong type as well as a wrong number.
const char* kLevel = R"({"fieldSize": [%X%, 12, %Z%], "startTime": %T%, "starsHighscore": %S%})";

// The defaults are valid, so a case spoils just the field it names. Level("4", "4", "\"long\"")
// gives a 4 by 12 by 4 well whose startTime is a string.
std::string Level(std::string x, std::string z = "4", std::string t = "120",
                  std::string s = "[1, 2, 3]") {
    std::string text = kLevel;
    auto put = [&](const std::string& key, const std::string& v) {
        text.replace(text.find(key), key.size(), v);
    };
    put("%X%", x);
    put("%Z%", z);
    put("%T%", t);
    put("%S%", s);
    return text;
}

// The list becomes the entire figure set, so a case with one figure has no other to meet the set's
// rules for it.
std::string Figures(const std::string& list) {
    return R"({"figures": [)" + list + "]}";
}

TEST_F(BadData, StopsWithFileEntryAndReason) {
    const nlohmann::json skins = [] {
        std::ifstream in(fs::path(engine::Resources::dataDir()) / "skins.json");
        return nlohmann::json::parse(in);
    }();
    // Takes its own copy of the parsed skins for each edit, so changes do not add up from case to
    // case.
    auto changed = [&](auto change) {
        nlohmann::json s = skins;
        change(s);
        return s.dump();
    };
    // The message is a part of the expected error, not the whole. Scores [5, 1, 9] are reported at
    // index 1, where 1 is less than the 5 before it. The upright Duo in Tower clashes with the one
    // in another set's file, which that case leaves as shipped.
    struct Case {
        std::string file, text, message;
    } cases[] = {
        {"levels/Tower.json", Level("2"),
         "data/levels/Tower.json: fieldSize.x = 2, the well must be at least 3 wide"},
        {"levels/Tower.json", Level("4", "2"),
         "data/levels/Tower.json: fieldSize.z = 2, the well must be at least 3 deep"},
        {"levels/Tower.json", Level("4", "4", "\"long\""),
         "data/levels/Tower.json: startTime = \"long\", must be a whole number"},
        {"levels/Tower.json", Level("4", "4", "120", "[5, 1, 9]"),
         "data/levels/Tower.json: starsHighscore[1] = 1, a star must not need less than the star "
         "before it"},
        {"levels/Tower.json", "{\"fieldSize\": [4, 12", "data/levels/Tower.json: not valid JSON"},
        {"figures/Earth2.json",
         Figures(R"({"name": "Duo", "minBlocksLowered": 3, "cubes": [[0,0,0],[1,0,0]]})"),
         "data/figures/Earth2.json: figures: no figure has minBlocksLowered 0"},
        {"figures/Earth2.json", Figures(R"({"name": "Far", "cubes": [[0,0,0],[2,0,0]]})"),
         "data/figures/Earth2.json: figures[0] \"Far\".cubes[1]: (2, 0, 0) is outside the 3 x 3 x "
         "3 block"},
        {"figures/Earth2.json",
         Figures(
             R"({"name": "Six", "cubes": [[0,0,0],[1,0,0],[-1,0,0],[0,1,0],[0,-1,0],[0,0,1]]})"),
         "data/figures/Earth2.json: figures[0] \"Six\".cubes: a figure has 6 cubes, it must have 1 "
         "to 5"},
        {"figures/Earth2.json", Figures(R"({"name": "Twice", "cubes": [[0,0,0],[0,0,0]]})"),
         "the same cell as cubes[0]"},
        {"figures/Tower.json", Figures(R"({"name": "Duo", "cubes": [[0,0,0],[0,1,0]]})"),
         "figure \"Duo\" differs from the figure of the same name in another set"},
        {"skins.json",
         changed([](nlohmann::json& s) { s["sets"][1]["skins"] = nlohmann::json::array(); }),
         "data/skins.json: sets[1] \"Stone\".skins: is empty, a skin set needs at least one skin"},
        {"skins.json", changed([](nlohmann::json& s) { s["sets"][0]["purchased"] = false; }),
         "data/skins.json: sets[0]: must be purchased"},
        {"skins.json", "{\"sets\": []}",
         "data/skins.json: sets: is empty, at least one skin set is needed"},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(c.file, c.text);
        const std::string error = LoadError();
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    // A failed load keeps what was loaded before.
    EXPECT_NE(AuthoredData::Level("Tower"), nullptr);
    // The width is that of the shipped Tower, loaded again by the last SetUp; a new width there
    // needs a new number here.
    EXPECT_EQ(AuthoredData::Level("Tower")->fieldSize.x, 4);
}

TEST_F(BadData, ALevelWithoutAFigureSetStopsStartUp) {
    // The level file stays in place, so the loader still finds Tower and then misses its figures.
    fs::remove(dir / "figures/Tower.json");
    EXPECT_NE(LoadError().find("data/figures/Tower.json: missing, every level needs a figure set"),
              std::string::npos);
}

// Numbers a 32-bit field cannot hold are refused with the file and the field, never wrapped
// into range or cast out of range; nesting deep enough to exhaust the stack is refused too.
TEST_F(BadData, OutOfRangeNumbersAndDeepNestingAreRefused) {
    const std::string int32Range = "must be a whole number from -2147483648 to 2147483647";
    const std::string floatRange =
        "must be a number a 32-bit float holds (at most about 3.4e38 either way)";
    // Edits the text of the shipped file, first match only, so the price lands in the first set.
    // The search text must match the file's spacing exactly. The palette case moves the old array
    // under another key, which keeps the JSON well formed.
    auto skinsWith = [](const std::string& from, const std::string& to) {
        std::ifstream in(fs::path(engine::Resources::dataDir()) / "skins.json");
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // The integers are chosen to look valid once cut to 32 bits: 4294967299 would become 3, the
    // smallest width allowed, 4294967296 would become 0 and 4294967551 would become 255. 1e39 fits
    // a double but not a float. In the nesting case the outer object is level 1 and the first
    // bracket, at column 15, level 2, so level 65 opens at column 78.
    struct Case {
        std::string file, text, message;
    } cases[] = {
        {"levels/Tower.json", Level("4294967299"),
         "data/levels/Tower.json: fieldSize.x = 4294967299, " + int32Range},
        {"levels/Tower.json", Level("4", "-4294967293"),
         "data/levels/Tower.json: fieldSize.z = -4294967293, " + int32Range},
        {"levels/Tower.json", Level("4", "4", "1e300"),
         "data/levels/Tower.json: startTime = 1e+300, " + int32Range},
        {"levels/Tower.json", Level("4", "4", "120", "[0, 1, 1e300]"),
         "data/levels/Tower.json: starsHighscore[2] = 1e+300, " + floatRange},
        {"levels/Tower.json",
         R"({"fieldSize": [4, 12, 4], "starsHighscore": [1, 2, 3], "layerTimeBonus": -1e300})",
         "data/levels/Tower.json: layerTimeBonus = -1e+300, " + floatRange},
        {"levels/Tower.json",
         "{\"fieldSize\": " + std::string(65000, '[') + std::string(65000, ']') + "}",
         "data/levels/Tower.json: not valid JSON: nested deeper than 64 levels at line 1, column "
         "78"},
        {"figures/Earth2.json", Figures(R"({"name": "Wrap", "cubes": [[4294967296,0,0]]})"),
         "data/figures/Earth2.json: figures[0] \"Wrap\".cubes[0][0] = 4294967296, " + int32Range},
        {"figures/Earth2.json",
         Figures(R"({"name": "Late", "minBlocksLowered": 1e39, "cubes": [[0,0,0]]})"),
         "data/figures/Earth2.json: figures[0] \"Late\".minBlocksLowered = 1e+39, " + floatRange},
        {"skins.json", skinsWith("\"price\": 0", "\"price\": 4294967296"),
         "data/skins.json: sets[0] \"Classic\".price = 4294967296, " + int32Range},
        {"skins.json",
         skinsWith("\"palette\": [", "\"palette\": [[4294967551, 0, 0, 255]], \"old\": ["),
         "data/skins.json: palette[0][0] = 4294967551, " + int32Range},
    };
    for (const Case& c : cases) {
        SetUp();
        Write(c.file, c.text);
        const std::string error = LoadError();
        // The printed error is cut to 300 characters so that a long one does not flood the test
        // output.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error.substr(0, 300);
    }
}

}  // namespace
}  // namespace game
