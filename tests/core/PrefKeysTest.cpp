/*
 * Checks the table of preference keys and the typed readers that fall back on it. The table must
 * agree with itself, and keys built for a level must lead back to their entry. The readers take a
 * stored value first and the table's default otherwise, and the captured log shows which cases
 * warn. The first-run test relies on a store with no values of its own for the keys it reads.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using game::PrefKeys;

namespace {

class PrefKeysTest : public testing::Test {};

}  // namespace

TEST_F(PrefKeysTest, TableIsConsistent) {
    std::set<std::string_view> keys;
    for (const game::PrefKeyInfo& info : PrefKeys::Table()) {
        SCOPED_TRACE(info.key);
        EXPECT_TRUE(keys.insert(info.key).second) << "declared twice";
        // The readers hand out the fallback as a value of the declared type, so the two must
        // match.
        EXPECT_EQ(engine::TypeOf(info.fallback), info.type);
        EXPECT_FALSE(info.meaning.empty());
        // Every entry is found again by its own key (per-level: by a built key).
        const std::string sample =
            info.perLevel ? std::string(info.prefix) + "Tower" + std::string(info.suffix)
                          : std::string(info.key);
        // Compares addresses: Find has to return the table's own entry, not an equal copy.
        EXPECT_EQ(PrefKeys::Find(sample), &info);
    }
}

TEST_F(PrefKeysTest, PerLevelKeysAreThePlainConcatenation) {
    EXPECT_EQ(PrefKeys::RecordKey("Tower"), "RecordTowerScore");
    EXPECT_EQ(PrefKeys::LevelSaveKey("Earth2"), "LevelSaveEarth2");
    EXPECT_EQ(PrefKeys::UseBoostCountInGameKey("TrappistH"), "UseBoostCountInGameTrappistH");
    EXPECT_EQ(PrefKeys::Find("RecordScore"), nullptr);  // no scene name
    EXPECT_EQ(PrefKeys::Find("LevelSave"), nullptr);
    EXPECT_EQ(PrefKeys::Find("money"), nullptr);  // keys are case-sensitive
}

TEST_F(PrefKeysTest, FirstRunReadsTheTableDefaults) {
    LogCapture cap;
    EXPECT_EQ(PrefKeys::GetStringOrDefault(PrefKeys::LastLoadedLevel), "Earth2");
    EXPECT_EQ(PrefKeys::GetFloatOrDefault(PrefKeys::Money), 0.0f);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::ControlMode), 0);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::Quality), 2);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::CameraShake), 1);
    EXPECT_EQ(PrefKeys::GetFloatOrDefault(PrefKeys::Volume), 1.0f);
    EXPECT_EQ(PrefKeys::GetFloatOrDefault(PrefKeys::Music), 1.0f);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::UsePlayGames), 1);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::RecordKey("Tower")), 0);
    EXPECT_EQ(PrefKeys::GetStringOrDefault(PrefKeys::LevelSaveKey("Tower")), "");
    // A key that was never stored is normal on a first run, so falling back must not log anything.
    EXPECT_TRUE(cap.entries().empty());
}

TEST_F(PrefKeysTest, StoredValueWinsAndWrongUseWarns) {
    Prefs::SetInt(PrefKeys::Quality, 0);
    Prefs::SetString(PrefKeys::CameraShake, "on");  // damaged: wrong type stored
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::Quality), 0);

    // Capturing starts after the damaged value is stored, so only the reads below are counted.
    LogCapture cap;
    // The result 1 is the table's default for CameraShake, not a plain zero.
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::CameraShake), 1);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"CameraShake\" holds a string"), 1);
    EXPECT_EQ(PrefKeys::GetIntOrDefault(PrefKeys::Money), 0);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"Money\" is a float key but was asked for as int"), 1);
    // An unknown key has no table entry to supply a default, so the reader gives 0.
    EXPECT_EQ(PrefKeys::GetIntOrDefault("NoSuchKey"), 0);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"NoSuchKey\" is not a preference key"), 1);
}
