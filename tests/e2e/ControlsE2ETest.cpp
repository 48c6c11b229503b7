// The real binary driven by an input script the way a player plays with one finger and the back
// key: touch to play, the pause menu, the settings panel, and the settings taking effect when
// play resumes; and with a game controller and a key bound anew in the settings' key list. Screen
// positions are fractions of the portrait screen (the widgets' places on the 1080 x 1920 reference
// layout).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/GameBinary.h"
#include "e2e/PlayerData.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// Widget centres on the reference layout.
constexpr const char* kTouchToPlay = "0.5 0.55";
constexpr const char* kSettingsButton = "0.616 0.06";
constexpr const char* kBack = "0.5 0.1458";
// The settings rows: control scheme, graphics, hand, camera shake, sound, music, keys.
constexpr double kRowY[7] = {0.7760, 0.6927, 0.6094, 0.5260, 0.4427, 0.3594, 0.2760};
constexpr double kDropdownX = 0.699, kSwitchX = 0.8148;
// An open dropdown lists its options under it, one row height (140 of 1920) apart.
constexpr double kOptionStep = 0.0729;

std::string At(double x, double y) {
    std::ostringstream s;
    s << x << ' ' << y;
    return s.str();
}

class ControlsE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = game::FreshTestFolder("controls");
        game::MarkTutorialSeen(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the game headless with the script; returns the exit status.
    int Run(const std::string& script, long frames) {
        const fs::path path = dir / "input.txt";
        std::ofstream(path) << script;
        return game::RunGameQuietly("--headless --seed 3 --frames " + std::to_string(frames) +
                                    " --input " + path.string() + " --data-dir " + dir.string());
    }
    nlohmann::json Prefs() { return game::DumpedPrefs("--data-dir " + dir.string()); }
    std::string Log() { return game::ReadText(dir / "cubewell.log"); }
    // Where `text` first appears in the log after `from`, or npos.
    size_t Find(const std::string& text, size_t from = 0) { return Log().find(text, from); }

    fs::path dir;
};

TEST_F(ControlsE2E, TouchToPlayBackKeyAndSettingsTakingEffectOnResume) {
    std::ostringstream s;
    s << "40 tap " << kTouchToPlay
      << "\n"
      // A back-key tap shorter than a frame.
      << "200 key Escape down\n200 key Escape up\n"
      << "260 tap " << kSettingsButton
      << "\n"
      // Control scheme: Drag (option 2); graphics: Low (option 0).
      << "320 tap " << At(kDropdownX, kRowY[0]) << "\n"
      << "350 tap " << At(kDropdownX, kRowY[0] - 3 * kOptionStep) << "\n"
      << "380 tap " << At(kDropdownX, kRowY[1]) << "\n"
      << "410 tap " << At(kDropdownX, kRowY[1] - 1 * kOptionStep)
      << "\n"
      // Hand: left (option 1); camera shake and music off.
      << "440 tap " << At(kDropdownX, kRowY[2]) << "\n"
      << "470 tap " << At(kDropdownX, kRowY[2] - 2 * kOptionStep) << "\n"
      << "500 tap " << At(kSwitchX, kRowY[3]) << "\n"
      << "530 tap " << At(kSwitchX, kRowY[5]) << "\n"
      << "560 tap " << kBack << "\n"
      << "640 tap " << kTouchToPlay
      << "\n"
      // The window goes away while play runs, and comes back.
      << "760 pause\n800 resume\n";
    ASSERT_EQ(Run(s.str(), 900), 0);

    const size_t simple = Find("Control scheme Simple in play");
    ASSERT_NE(simple, std::string::npos) << Log();
    const size_t back = Find("Pause menu: the back key", simple);
    ASSERT_NE(back, std::string::npos) << Log();
    const size_t low = Find("Graphics quality 0", back);
    EXPECT_NE(low, std::string::npos) << Log();
    const size_t drag = Find("Control scheme Drag in play", back);
    ASSERT_NE(drag, std::string::npos) << Log();
    EXPECT_NE(Find("Pause menu: the app went to the background", drag), std::string::npos) << Log();

    nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["ControlMode"]["value"], 2);
    EXPECT_EQ(prefs["Quality"]["value"], 0);
    EXPECT_EQ(prefs["Hand"]["value"], 1);
    EXPECT_EQ(prefs["CameraShake"]["value"], 0);
    EXPECT_EQ(prefs["Music"]["value"], 0.0);
}

// The page of keys and gamepad: the quick drop's key plate.
constexpr const char* kQuickDropKey = "0.2083 0.4490";

// A controller starts play, pauses with Start and resumes with it; a key bound in the key list
// is stored and starts play as the drop key does.
TEST_F(ControlsE2E, AControllerAndAKeyBoundInTheSettingsPlay) {
    std::ostringstream s;
    s << "40 pad connect\n41 pad A down\n41 pad A up\n"
      << "120 axis LeftX 0.9\n160 axis LeftX 0\n"
      << "170 axis RightTrigger 1\n172 axis RightTrigger 0\n"
      << "200 pad Start down\n205 pad Start up\n"
      << "260 pad Start down\n262 pad Start up\n"
      << "320 pad Start down\n321 pad Start up\n"
      << "380 tap " << kSettingsButton << "\n"
      << "440 tap " << At(kSwitchX, kRowY[6]) << "\n"
      << "480 tap " << kQuickDropKey << "\n"
      << "500 key Enter down\n500 key Enter up\n"
      << "540 key Escape down\n540 key Escape up\n"
      << "570 key Escape down\n570 key Escape up\n"
      << "640 key Enter down\n640 key Enter up\n";
    ASSERT_EQ(Run(s.str(), 700), 0);

    const size_t a = Find("Control scheme Simple in play");
    ASSERT_NE(a, std::string::npos) << Log();
    const size_t start = Find("Pause menu: the back key", a);
    ASSERT_NE(start, std::string::npos) << Log();
    const size_t resumed = Find("Control scheme Simple in play", start);
    ASSERT_NE(resumed, std::string::npos) << Log();
    const size_t paused = Find("Pause menu: the back key", resumed);
    ASSERT_NE(paused, std::string::npos) << Log();
    const size_t bound = Find("Key Enter bound to KeyQuickDrop", paused);
    ASSERT_NE(bound, std::string::npos) << Log();
    EXPECT_NE(Find("Control scheme Simple in play", bound), std::string::npos) << Log();

    nlohmann::json prefs = Prefs();
    ASSERT_TRUE(prefs.is_object());
    EXPECT_EQ(prefs["KeyQuickDrop"]["value"], "Enter");
    EXPECT_EQ(prefs["KeyMoveRight"]["value"], "Right");
}

// The stored game's landed cubes, by their x in the well.
std::vector<double> LandedX(const nlohmann::json& prefs) {
    std::vector<double> xs;
    if (!prefs.contains("LevelSaveEarth2"))
        return xs;
    const nlohmann::json game =
        nlohmann::json::parse(prefs["LevelSaveEarth2"]["value"].get<std::string>(), nullptr, false);
    if (game.is_object() && game["Items"].is_array())
        for (const nlohmann::json& cube : game["Items"])
            xs.push_back(cube["placeInArray"]["x"].get<double>());
    return xs;
}

// The binary played with controller events alone: a trigger drops the first piece where it
// appeared; with the left stick held to the right first, the piece lands against the right wall.
TEST_F(ControlsE2E, AControllerMovesAndDropsThePiece) {
    const std::string start = "40 pad connect 7\n41 pad A down 7\n41 pad A up 7\n";
    const std::string drop = "170 axis RightTrigger 1 7\n172 axis RightTrigger 0 7\n";
    ASSERT_EQ(Run(start + drop, 230), 0);
    const std::vector<double> dropped = LandedX(Prefs());
    ASSERT_FALSE(dropped.empty()) << Log();

    fs::remove_all(dir);
    fs::create_directories(dir);
    game::MarkTutorialSeen(dir);
    ASSERT_EQ(Run(start + "100 axis LeftX 0.9 7\n160 axis LeftX 0 7\n" + drop, 230), 0);
    const std::vector<double> moved = LandedX(Prefs());
    ASSERT_EQ(moved.size(), dropped.size()) << Log();
    EXPECT_GT(std::ranges::min(moved), std::ranges::max(dropped));
}

// Settings a damaged store holds out of range are read as their defaults, with a warning.
TEST_F(ControlsE2E, StoredSettingsOutOfRangeStartWithTheDefaults) {
    std::ostringstream s;
    s << "40 tap " << kTouchToPlay << "\n";
    // Written the way the game stores them, as a damaged or hand-edited store would hold them.
    ASSERT_TRUE(engine::Prefs::OpenDataDir(dir.string()));
    engine::Prefs::SetInt("ControlMode", 7);
    engine::Prefs::SetInt("Quality", 9);
    engine::Prefs::SetInt("Hand", -2);
    engine::Prefs::SetStore(nullptr);  // closes the database
    ASSERT_EQ(Run(s.str(), 120), 0);
    const std::string log = Log();
    for (const char* key : {"\"ControlMode\" holds 7", "\"Quality\" holds 9", "\"Hand\" holds -2"})
        EXPECT_NE(log.find(key), std::string::npos) << key << "\n" << log;
    EXPECT_NE(log.find("Control scheme Simple in play"), std::string::npos) << log;
}

}  // namespace
