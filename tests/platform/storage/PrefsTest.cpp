/*
 * Checks the process-wide Prefs interface: opening a data folder, falling back to memory when that
 * fails, and dumping the entries as JSON. The current store is shared state, so the fixture drops
 * it after each test. Tests that open no folder work on the memory store.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

namespace {

class PrefsTest : public testing::Test {
  protected:
    // The database closes before its folder is removed.
    void TearDown() override { Prefs::SetStore(nullptr); }
    // As a member it outlives TearDown, because googletest destroys the fixture object afterwards.
    TempDir dir;
};

}  // namespace

TEST_F(PrefsTest, OpenDataDirMakesTheFolderAndKeepsValues) {
    // The test creates neither of these two levels, so opening has to make both.
    const std::string data = dir.File("xdg/cubewell");
    ASSERT_TRUE(Prefs::OpenDataDir(data));
    EXPECT_TRUE(std::filesystem::exists(data + "/prefs.sqlite"));
    Prefs::SetFloat("Money", 7.5f);
    // Dropping the store means the value read at the end can only come from the file.
    Prefs::SetStore(nullptr);
    EXPECT_FALSE(Prefs::HasKey("Money"));  // a fresh memory store
    ASSERT_TRUE(Prefs::OpenDataDir(data));
    EXPECT_EQ(Prefs::GetFloat("Money", 0.0f), 7.5f);
}

TEST_F(PrefsTest, UnusableDataDirFallsBackToMemory) {
    // A regular file cannot have children, so no folder can be made below it. The temporary stream
    // closes at the end of this statement.
    std::ofstream(dir.File("blocker")) << "a file, not a folder";
    LogCapture cap;
    EXPECT_FALSE(Prefs::OpenDataDir(dir.File("blocker/cubewell")));
    EXPECT_EQ(cap.Count(LogLevel::Error, "kept in memory for this run only"), 1);
    // The stored 0 differs from the default 2 used below, so a lost write would show.
    Prefs::SetInt("Quality", 0);
    EXPECT_EQ(Prefs::GetInt("Quality", 2), 0);
}

TEST_F(PrefsTest, DumpJsonListsEveryEntrySortedWithItsType) {
    EXPECT_EQ(Prefs::DumpJson(), "{}");
    Prefs::SetString("LastLoadedLevel", "Tower \"2\"");
    // Widened to double this is about 0.100000001, so the expected 0.1 requires formatting at
    // float precision.
    Prefs::SetFloat("Money", 0.1f);
    Prefs::SetInt("CameraShake", 1);
    Prefs::SetString("Bad", std::string("\xff", 1));  // not UTF-8: written as U+FFFD
    EXPECT_EQ(Prefs::DumpJson(),
              R"({
  "Bad": {
    "type": "string",
    "value": ")"
              "\xEF\xBF\xBD"
              R"("
  },
  "CameraShake": {
    "type": "int",
    "value": 1
  },
  "LastLoadedLevel": {
    "type": "string",
    "value": "Tower \"2\""
  },
  "Money": {
    "type": "float",
    "value": 0.1
  }
})");
}

// JSON has no numbers for infinities and NaN; the dump spells them rather than writing null,
// so a damaged balance is visible as what it is.
TEST_F(PrefsTest, DumpJsonSpellsNonFiniteFloats) {
    Prefs::SetFloat("Inf", std::numeric_limits<float>::infinity());
    Prefs::SetFloat("MinusInf", -std::numeric_limits<float>::infinity());
    Prefs::SetFloat("NaN", std::numeric_limits<float>::quiet_NaN());
    // Just below the largest float, about 3.403e38, so it must stay a bare number.
    Prefs::SetFloat("Huge", 3.4e38f);
    const std::string dump = Prefs::DumpJson();
    EXPECT_NE(dump.find(R"("Inf": {
    "type": "float",
    "value": "inf")"),
              std::string::npos)
        << dump;
    EXPECT_NE(dump.find(R"("value": "-inf")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("value": "nan")"), std::string::npos) << dump;
    EXPECT_NE(dump.find(R"("value": 3.4e+38)"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("null"), std::string::npos) << dump;
}
