// The table of stored preferences: one entry per key with its type, default and range; the keys
// and defaults players' stores rely on; how an unusable stored value reads.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/render/QualitySettings.h"
#include "platform/storage/Prefs.h"
#include "session/ControlMode.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefValue;
using game::PrefKeys;

namespace {

class PrefKeysTest : public testing::Test {
  protected:
    void TearDown() override { Prefs::SetStore(nullptr); }
};

}  // namespace

TEST_F(PrefKeysTest, TableIsConsistent) {
    std::set<std::string_view> keys;
    for (const game::PrefKeyInfo& info : PrefKeys::Table()) {
        SCOPED_TRACE(info.key);
        EXPECT_TRUE(keys.insert(info.key).second) << "declared twice";
        EXPECT_EQ(engine::TypeOf(info.fallback), info.type);
        EXPECT_FALSE(info.meaning.empty());
        // Every entry is found again by its own key (per-level: by a built key).
        const std::string sample =
            info.perLevel ? std::string(info.prefix) + "Tower" + std::string(info.suffix)
                          : std::string(info.key);
        EXPECT_EQ(PrefKeys::Find(sample), &info);
        // A first run reads the default, quietly.
        LogCapture cap;
        EXPECT_EQ(info.read(sample), info.fallback);
        EXPECT_TRUE(cap.entries().empty());
    }
    // The ranges are the game's: its control schemes and quality presets.
    EXPECT_EQ(PrefKeys::ControlMode.rule.max, game::kControlModeCount - 1);
    EXPECT_EQ(PrefKeys::Quality.rule.max, engine::QualitySettings::levelCount() - 1);
}

// Stored files rely on every key, its type and its default: none may change.
TEST_F(PrefKeysTest, KeysTypesAndDefaultsAreThoseOfStoredFiles) {
    using I = std::int32_t;
    const std::map<std::string_view, PrefValue> stored = {
        {"Money", 0.0f},
        {"LastLoadedLevel", std::string("Earth2")},
        {"LastOpenedPlanet", std::string()},
        {"CurrentBlocks", I{0}},
        {"BuyBlocks", std::string()},
        {"BoostsSave", std::string()},
        {"ControlMode", I{0}},
        {"Quality", I{2}},
        {"CameraShake", I{1}},
        {"Volume", 1.0f},
        {"Music", 1.0f},
        {"UsePlayGames", I{1}},
        {"GamesPlayed", I{0}},
        {"DoYouLike", I{0}},
        {"SimpleTutorial", I{0}},
        {"SimpleTutorialPage", I{0}},
        {"FPSenabled", I{0}},
        {"Hand", I{0}},
        {"KeyMoveRight", std::string("Right")},
        {"KeyMoveLeft", std::string("Left")},
        {"KeyMoveUp", std::string("Up")},
        {"KeyMoveDown", std::string("Down")},
        {"KeyRollUp", std::string("W")},
        {"KeyRollDown", std::string("S")},
        {"KeyRollRight", std::string("D")},
        {"KeyRollLeft", std::string("A")},
        {"KeyCameraLeft", std::string("Q")},
        {"KeyCameraRight", std::string("E")},
        {"KeyQuickDrop", std::string("Space")},
        {"DailyAttemptDay", std::string()},
        {"DailyResultDay", std::string()},
        {"DailyScore", I{0}},
        {"DailyLayers", I{0}},
        {"DailyStars", I{0}},
        {"DailyProfile", std::string()},
        {"DailyStreak", I{0}},
        {"DailyBestStreak", I{0}},
        {"DailyGameDay", std::string()},
        {"DailyGameAttempt", I{0}},
        {"Record<scene>Score", I{0}},
        {"LevelSave<scene>", std::string()},
        {"UseBoostCountInGame<scene>", I{0}},
    };
    ASSERT_EQ(PrefKeys::Table().size(), stored.size());
    for (const game::PrefKeyInfo& info : PrefKeys::Table()) {
        SCOPED_TRACE(info.key);
        ASSERT_TRUE(stored.count(info.key));
        EXPECT_EQ(info.fallback, stored.at(info.key));
    }
    EXPECT_EQ(PrefKeys::Record.Key("Tower"), "RecordTowerScore");
    EXPECT_EQ(PrefKeys::LevelSave.Key("Earth2"), "LevelSaveEarth2");
    EXPECT_EQ(PrefKeys::UseBoostCountInGame.Key("TrappistH"), "UseBoostCountInGameTrappistH");
    EXPECT_EQ(PrefKeys::Find("RecordScore"), nullptr);  // no scene name
    EXPECT_EQ(PrefKeys::Find("LevelSave"), nullptr);
    EXPECT_EQ(PrefKeys::Find("money"), nullptr);  // keys are case-sensitive
}

// A damaged or hand-edited store: a value of another type or out of range reads as the default,
// with a warning that names the key and keeps the stored value.
TEST_F(PrefKeysTest, AnUnusableStoredValueReadsAsTheDefaultWithAWarning) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        std::string_view key;
        PrefValue stored;
        PrefValue read;
        const char* warning;  // "" for none
    };
    const Case cases[] = {
        {PrefKeys::Quality, std::int32_t{0}, std::int32_t{0}, ""},
        {PrefKeys::Quality, std::int32_t{9}, std::int32_t{2},
         "Preference \"Quality\" holds 9, outside 0..2; using 2"},
        {PrefKeys::CameraShake, std::string("on"), std::int32_t{1},
         "Preference \"CameraShake\" holds \"on\", of type string, not int; using 1"},
        {PrefKeys::Volume, std::nanf(""), 1.0f, "Preference \"Volume\" holds nan"},
        {PrefKeys::Volume, 0.0f, 0.0f, ""},
        {PrefKeys::Money, -kInf, 0.0f, "The stored value was: -inf"},
        {PrefKeys::Money, std::int32_t{7}, 0.0f, "The stored value was: 7"},
        {PrefKeys::Money, 12.5f, 12.5f, ""},
        {PrefKeys::LastLoadedLevel, 3.0f, std::string("Earth2"), "of type float, not string"},
        {"RecordTowerScore", std::int32_t{-4}, std::int32_t{0},
         "Preference \"RecordTowerScore\" holds -4, outside 0..2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + Prefs::Describe(c.stored));
        Prefs::SetStore(nullptr);
        if (const auto* i = std::get_if<std::int32_t>(&c.stored))
            Prefs::SetInt(c.key, *i);
        else if (const auto* f = std::get_if<float>(&c.stored))
            Prefs::SetFloat(c.key, *f);
        else
            Prefs::SetString(c.key, std::get<std::string>(c.stored));
        LogCapture cap;
        EXPECT_EQ(PrefKeys::Find(c.key)->read(c.key), c.read);
        if (*c.warning)
            EXPECT_EQ(cap.Count(LogLevel::Warning, c.warning), 1);
        else
            EXPECT_TRUE(cap.entries().empty());
    }
}
