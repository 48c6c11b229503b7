/*
 * Runs one set of tests against both the in-memory and the SQLite store, so that either can stand
 * in for the other. A maker type for each store builds it, and the fixture holds the result
 * through the common interface, which is all the tests use. They cover exact reading back,
 * fallbacks, reads as another type, deleting, and changes made during a visit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/storage/MemoryPrefsStore.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::PrefEntry;
using engine::PrefsStore;
using engine::PrefValue;

namespace {

// Both stores must behave the same through the common interface.
struct MemoryMaker {
    std::unique_ptr<PrefsStore> Make(TempDir&) {
        return std::make_unique<engine::MemoryPrefsStore>();
    }
};
struct SqliteMaker {
    std::unique_ptr<PrefsStore> Make(TempDir& dir) {
        return engine::SqlitePrefsStore::Open(dir.File("prefs.sqlite"));
    }
};

// Instantiated once per maker, so each test below runs twice, with a new store each time.
template <typename Maker>
class PrefsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        store = Maker().Make(dir);
        // Stops the test if the store could not be opened, before the null pointer is used.
        ASSERT_NE(store, nullptr);
    }
    // Declared before the store, so the store is destroyed first, while its folder object still
    // exists.
    TempDir dir;
    std::unique_ptr<PrefsStore> store;
};

// Gives the two runs readable names in the test output instead of numbers.
struct MakerNames {
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
    }
};

using Makers = testing::Types<MemoryMaker, SqliteMaker>;
TYPED_TEST_SUITE(PrefsStoreTest, Makers, MakerNames);

// The repeating alphabet shows a value that was shifted or garbled in storage, and comparing the
// whole string shows one that was cut.
std::string Big() {
    std::string s(20 * 1024, 'x');
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<char>('a' + i % 26);
    return s;
}

}  // namespace

TYPED_TEST(PrefsStoreTest, EveryTypeReadsBackExactly) {
    // The fixture is a template, so its members are only found through this->.
    PrefsStore& s = *this->store;
    // The values are typed exactly, since the type picks the setter below. "TextNul" gives its
    // length as 3, or the string would end at the zero byte. The empty key counts as a key like
    // the others.
    const std::pair<std::string, PrefValue> cases[] = {
        {"IntMin", std::numeric_limits<std::int32_t>::min()},
        {"IntMax", std::numeric_limits<std::int32_t>::max()},
        {"IntZero", std::int32_t{0}},
        {"FloatTenth", 0.1f},
        {"FloatTiny", std::numeric_limits<float>::denorm_min()},
        {"FloatBig", -3.4e38f},
        {"TextEmpty", std::string()},
        {"TextUtf8", std::string("Рекорд \"Tower\" 'x'; DROP TABLE prefs; --")},
        {"TextNul", std::string("a\0b", 3)},
        {"TextBig", Big()},
        {"", std::string("empty key")},
    };
    // All values are written before the first is read, so a key that overwrites another would
    // show.
    for (const auto& [key, value] : cases) {
        if (auto* i = std::get_if<std::int32_t>(&value))
            s.SetInt(key, *i);
        if (auto* f = std::get_if<float>(&value))
            s.SetFloat(key, *f);
        if (auto* t = std::get_if<std::string>(&value))
            s.SetString(key, *t);
    }
    for (const auto& [key, value] : cases) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(s.HasKey(key));
        if (auto* i = std::get_if<std::int32_t>(&value)) {
            EXPECT_EQ(s.GetInt(key), *i);
        } else if (auto* f = std::get_if<float>(&value)) {
            // Compared exactly: a float must come back with the same value, even the smallest one.
            EXPECT_EQ(s.GetFloat(key), *f);
        } else {
            EXPECT_EQ(s.GetString(key), std::get<std::string>(value));
        }
    }
    EXPECT_EQ(s.All().size(), std::size(cases));
}

TYPED_TEST(PrefsStoreTest, MissingKeyGivesFallbackWithoutWarning) {
    PrefsStore& s = *this->store;
    LogCapture cap;
    EXPECT_FALSE(s.HasKey("Money"));
    // Without a fallback a missing key gives no value, which the caller can tell from a stored 0.
    EXPECT_EQ(s.GetInt("Quality"), std::nullopt);
    EXPECT_EQ(s.GetInt("Quality", 2), 2);
    EXPECT_EQ(s.GetFloat("Volume", 1.0f), 1.0f);
    EXPECT_EQ(s.GetString("LastLoadedLevel", "Earth2"), "Earth2");
    EXPECT_TRUE(cap.entries().empty());
}

TYPED_TEST(PrefsStoreTest, OtherTypeReadsAsMissingAndWarns) {
    PrefsStore& s = *this->store;
    s.SetFloat("Money", 12.5f);
    s.SetString("LevelSaveTower", "{}");
    // The capture starts after the writes, so it holds only what the reads log.
    LogCapture cap;
    // 12.5 is not cut down to 12: a value of another type gives the fallback.
    EXPECT_EQ(s.GetInt("Money", -1), -1);
    EXPECT_EQ(s.GetString("Money"), std::nullopt);
    EXPECT_EQ(s.GetFloat("LevelSaveTower", 3.0f), 3.0f);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"Money\" holds a float but was read as int"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "\"Money\" holds a float but was read as string"), 1);
    EXPECT_EQ(
        cap.Count(LogLevel::Warning, "\"LevelSaveTower\" holds a string but was read as float"), 1);
    // The value is untouched and still there for its own type.
    EXPECT_TRUE(s.HasKey("Money"));
    EXPECT_EQ(s.GetFloat("Money"), 12.5f);
}

TYPED_TEST(PrefsStoreTest, WritingAnotherTypeReplacesTheValue) {
    PrefsStore& s = *this->store;
    s.SetString("Quality", "high");
    s.SetInt("Quality", 1);
    EXPECT_EQ(s.GetInt("Quality"), 1);
    // One entry shows that the integer took the string's place and was not stored beside it. The
    // test must stop on an empty list, as the first element is read next.
    ASSERT_EQ(s.All().size(), 1u);
    EXPECT_EQ(s.All()[0].type(), engine::PrefType::Int);
}

TYPED_TEST(PrefsStoreTest, DeleteKeyAndDeleteAll) {
    PrefsStore& s = *this->store;
    s.SetString("LevelSaveTower", "tower game");
    s.SetString("LevelSaveEarth2", "earth game");
    s.SetFloat("Money", 3.0f);
    s.DeleteKey("LevelSaveTower");
    // Deleting a key that was never written must leave the other values alone.
    s.DeleteKey("NeverWritten");
    EXPECT_FALSE(s.HasKey("LevelSaveTower"));
    EXPECT_EQ(s.GetString("LevelSaveEarth2"), "earth game");
    EXPECT_EQ(s.GetFloat("Money"), 3.0f);
    s.DeleteAll();
    EXPECT_TRUE(s.All().empty());
    EXPECT_FALSE(s.HasKey("Money"));
    s.SetInt("GamesPlayed", 1);  // still writable afterwards
    EXPECT_EQ(s.GetInt("GamesPlayed"), 1);
}

TYPED_TEST(PrefsStoreTest, ForEachListsSortedAndAllowsWritesWhileVisiting) {
    PrefsStore& s = *this->store;
    // Written out of order, so the sorted list below can't come from the order of writing.
    s.SetInt("b", 2);
    s.SetString("a", "1");
    s.SetFloat("c", 3.0f);
    std::vector<std::string> keys;
    // Each visit deletes its own key and adds one such as "seena", which sorts after "c". A visit
    // that followed the live data would reach the new keys, so the three expected ones show that
    // it keeps to the entries present at the start.
    s.ForEach([&](const PrefEntry& e) {
        keys.push_back(e.key);
        s.DeleteKey(e.key);
        s.SetInt("seen" + e.key, 1);
    });
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("seenc"));
}
