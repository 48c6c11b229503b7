/*
 * Tests the SQLite preference store from outside: a test writes through the store or straight into
 * the database file, opens the file again, and compares values, log messages and the folder's
 * contents. Most of the work lies in the order of steps, since a store has to be closed before its
 * file is edited, cut or overwritten, and a log capture counts only what is logged after it
 * starts. Separate read-only views show what the file holds where that may differ from what the
 * running store answers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <regex>

#include "platform/engine/Log.h"
#include "platform/storage/FileBytes.h"
#include "platform/storage/KilledChild.h"
#include "platform/storage/RawSql.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RawSql;
using engine::ReadBytes;
using engine::SqlitePrefsStore;
using engine::WriteBytes;
namespace fs = std::filesystem;

namespace {

// Files in `dir` whose names are `prefs.sqlite.corrupt-<YYYYMMDD-HHMMSS>[-n]`.
std::vector<std::string> AsideFiles(const TempDir& dir) {
    // The whole name must match, so a `-wal` or `-shm` file moved along with a copy is not counted
    // as a copy of its own. The optional number at the end lets a second copy from the same second
    // match too.
    static const std::regex name(R"(prefs\.sqlite\.corrupt-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> found;
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (std::regex_match(e.path().filename().string(), name))
            found.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the result the same on each run.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace

TEST(SqlitePrefsStore, ValuesSurviveReopen) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
        // The inner block closes this store before the second one opens, so the values below can
        // only come from the file.
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetFloat("Money", 250.75f);
        store->SetInt("RecordTowerScore", 1234);
        store->SetString("LastLoadedLevel", "Tower");
        store->SetInt("Deleted", 1);
        // Set and then deleted in the same run: the deletion has to reach the file as well, or the
        // key would be back after reopening.
        store->DeleteKey("Deleted");
    }
    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    // 250.75 has an exact binary form, so an exact comparison is right here.
    EXPECT_EQ(store->GetFloat("Money"), 250.75f);
    EXPECT_EQ(store->GetInt("RecordTowerScore"), 1234);
    EXPECT_EQ(store->GetString("LastLoadedLevel"), "Tower");
    EXPECT_FALSE(store->HasKey("Deleted"));
    EXPECT_EQ(cap.Count(LogLevel::Error, ""), 0);
}

TEST(SqlitePrefsStore, OtherTablesInTheFileAreKept) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // No file exists yet, so this creates the database with a foreign table and no `prefs` table.
    // The store then has to add its own table to it instead of treating the file as damaged.
    RawSql(path,
           "CREATE TABLE scores (board TEXT, score INTEGER); INSERT INTO scores VALUES ('t', 5)");
    {
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetInt("GamesPlayed", 3);
    }
    EXPECT_TRUE(AsideFiles(dir).empty());
    RawSql(path, "INSERT INTO scores VALUES ('t', 6)");  // fails if the table were gone
    EXPECT_EQ(SqlitePrefsStore::Open(path)->GetInt("GamesPlayed"), 3);
}

TEST(SqlitePrefsStore, RowOfUnknownTypeReadsAsMissingAndKeepsTheRest) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // The temporary store is destroyed at the end of this statement, so it is closed before RawSql
    // opens the same file.
    SqlitePrefsStore::Open(path)->SetInt("Quality", 1);
    RawSql(path, "INSERT INTO prefs (key, type, ival) VALUES ('Odd', 7, 1)");
    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(AsideFiles(dir).empty());
    EXPECT_EQ(store->GetInt("Odd", 5), 5);
    EXPECT_EQ(store->GetInt("Quality"), 1);
    // Only "Quality" is listed; the odd row is left out without ending the listing.
    ASSERT_EQ(store->All().size(), 1u);
    // At least one, because both the read and the listing above pass over the odd row, and the
    // number of warnings is not the point here.
    EXPECT_GE(cap.Count(LogLevel::Warning, "\"Odd\" has the unknown stored type 7"), 1);
}

// A row this game cannot have written reads as a value of the wrong type would: missing, with
// a warning that names it, so the reader takes its default. Nothing is truncated or wrapped
// (a record of 2^33 + 5 once read as 5) and nothing is cast out of range.
TEST(SqlitePrefsStore, RowsOutOfRangeOrWithoutTheirValueReadAsMissing) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    SqlitePrefsStore::Open(path)->SetInt("Quality", 1);
    struct Row {
        const char* key;
        const char* values;  // type, ival, fval, sval
        const char* warning;
    };
    // The large numbers are picked so that cutting them to 32 bits would give a believable value:
    // -2147483649 would become 2147483647, and the type 4294967296 (2^32) would become 0, the type
    // of an int, so that row would read as a plain 5. SQLite lets a column hold a value of another
    // type, which is how a text or 2.5 gets into an int's place.
    const Row odd[] = {
        {"RecordTowerScore", "0, 8589934597, NULL, NULL",
         "holds 8589934597, outside the 32-bit range"},
        {"Low", "0, -2147483649, NULL, NULL", "holds -2147483649, outside the 32-bit range"},
        {"IntAsText", "0, 'many', NULL, NULL", "of type int holds a text"},
        {"IntMissing", "0, NULL, NULL, NULL", "of type int holds nothing"},
        {"IntAsReal", "0, 2.5, NULL, NULL", "of type int holds a real number"},
        {"FloatTooBig", "1, NULL, 1e300, NULL", "holds 1e+300, outside the 32-bit float range"},
        {"FloatAsText", "1, NULL, 'lots', NULL", "of type float holds a text"},
        {"FloatMissing", "1, NULL, NULL, NULL", "of type float holds nothing"},
        {"TextMissing", "2, NULL, NULL, NULL", "of type string holds nothing"},
        {"TypeAsText", "'int', 5, NULL, NULL", "has the unknown stored type int"},
        {"TypeWrapsToInt", "4294967296, 5, NULL, NULL", "has the unknown stored type 4294967296"},
        {"TypeNegative", "-1, 5, NULL, NULL", "has the unknown stored type -1"},
    };
    for (const Row& r : odd)
        RawSql(path, (std::string("INSERT INTO prefs (key, type, ival, fval, sval) VALUES ('") +
                      r.key + "', " + r.values + ")")
                         .c_str());
    // The counterparts that must still be read: both ends of the 32-bit range, a float given as a
    // whole number, and 1e999, which SQLite parses as infinity. Infinity is a float value and is
    // accepted, while the finite 1e300 above fits no float and is not.
    RawSql(path,
           "INSERT INTO prefs VALUES ('Max', 0, 2147483647, NULL, NULL);"
           "INSERT INTO prefs VALUES ('Min', 0, -2147483648, NULL, NULL);"
           "INSERT INTO prefs VALUES ('Whole', 1, NULL, 3, NULL);"
           "INSERT INTO prefs VALUES ('Infinite', 1, NULL, 1e999, NULL);");

    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    for (const Row& r : odd) {
        SCOPED_TRACE(r.key);
        LogCapture cap;
        // The key counts as present although no value can be read from it, so HasKey alone does
        // not promise that a read succeeds.
        EXPECT_TRUE(store->HasKey(r.key));
        EXPECT_EQ(store->GetValue(r.key), std::nullopt);
        EXPECT_EQ(store->GetInt(r.key, 7), 7);
        // Two reads, GetValue and GetInt, give two warnings; HasKey adds none. The capture is made
        // anew for each row, so counts do not carry over.
        EXPECT_EQ(cap.Count(LogLevel::Warning, r.warning), 2) << "warned on each read";
    }
    EXPECT_EQ(store->GetInt("Max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    EXPECT_EQ(store->GetInt("Min"), -2147483647 - 1);
    EXPECT_EQ(store->GetFloat("Whole"), 3.0f);
    EXPECT_EQ(store->GetFloat("Infinite"), std::numeric_limits<float>::infinity());
    // Listing skips the odd rows and keeps the rest.
    std::vector<std::string> keys;
    for (const engine::PrefEntry& e : store->All())
        keys.push_back(e.key);
    // The comparison is of ordered lists, so this also fixes that All() returns its entries by
    // key. The twelve odd rows are absent.
    EXPECT_EQ(keys, (std::vector<std::string>{"Infinite", "Max", "Min", "Quality", "Whole"}));
}

// One way to spoil a store. `damage` gets a path where nothing exists yet and must leave a file
// there, with every connection to it closed.
struct DamageCase {
    const char* name;
    std::function<void(const std::string& path)> damage;
};

class SqlitePrefsStoreDamaged : public testing::TestWithParam<DamageCase> {};

TEST_P(SqlitePrefsStoreDamaged, IsMovedAsideAndAFreshStoreStarts) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    GetParam().damage(path);
    // Read before Open, which moves this file away and starts a new one under the same name.
    const std::string original = ReadBytes(path);

    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);

    const std::vector<std::string> aside = AsideFiles(dir);
    // Stops the test here if there is no copy, since the lines below index the first one.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original) << "the damaged file must be kept as it was";
    EXPECT_EQ(cap.Count(LogLevel::Error, path + " is damaged"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, "moved it aside to " + aside[0]), 1);

    EXPECT_TRUE(store->All().empty());
    // The replacement must be a working store and not just an empty one: it takes a write and
    // opens again without an error. The capture is cleared in between so that the damage reported
    // above is not counted.
    store->SetInt("GamesPlayed", 1);
    store.reset();
    cap.Clear();
    EXPECT_EQ(SqlitePrefsStore::Open(path)->GetInt("GamesPlayed"), 1);
    EXPECT_EQ(cap.Count(LogLevel::Error, ""), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsStoreDamaged,
    testing::Values(DamageCase{"Garbage",
                               [](const std::string& p) {
                                   // The file does not begin with SQLite's header text, so it is
                                   // not recognised as a database at all.
                                   WriteBytes(p,
                                              std::string(4096, '\x5a') + "not a database at all");
                               }},
                    DamageCase{"Truncated",
                               [](const std::string& p) {
                                   {
                                       // About 200 kB of values spread the table over many pages.
                                       // The block closes the store first, so the data is in the
                                       // main file when it is cut; the header then still reads
                                       // well while half of the pages it speaks of are gone.
                                       auto store = SqlitePrefsStore::Open(p);
                                       for (int i = 0; i < 200; ++i)
                                           store->SetString("k" + std::to_string(i),
                                                            std::string(1000, 'v'));
                                   }
                                   fs::resize_file(p, fs::file_size(p) / 2);
                               }},
                    DamageCase{"HeaderOnly",
                               [](const std::string& p) {
                                   SqlitePrefsStore::Open(p)->SetInt("Quality", 1);
                                   // SQLite's file header is 100 bytes long, so 60 bytes cut it
                                   // off in the middle.
                                   fs::resize_file(p, 60);
                               }},
                    DamageCase{"OtherSchema",
                               [](const std::string& p) {
                                   // A sound database whose `prefs` table has other columns: the
                                   // file is intact, but the store cannot use it.
                                   RawSql(p,
                                          "CREATE TABLE prefs (name TEXT, value TEXT);"
                                          "INSERT INTO prefs VALUES ('Money', '5')");
                               }},
                    // Fails the integrity check in its table, which rebuilding the index
                    // does not mend: the copy as it was is kept.
                    DamageCase{"NullInANotNullColumn",
                               [](const std::string& p) {
                                   // The row goes in while `type` still allows NULL. Then the
                                   // stored table definition is edited to say NOT NULL, which
                                   // leaves a row that breaks its own table's rule; a plain INSERT
                                   // could not produce this.
                                   RawSql(p,
                                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, "
                                          "type INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                                          "INSERT INTO prefs VALUES ('Money', NULL, 1, NULL, "
                                          "NULL); PRAGMA writable_schema=ON;"
                                          "UPDATE sqlite_master SET sql = replace(sql, 'type "
                                          "INTEGER', 'type INTEGER NOT NULL') WHERE name = "
                                          "'prefs'");
                               }},
                    DamageCase{"KeyNotUnique",
                               [](const std::string& p) {
                                   // The columns are the same as in the case above, but without
                                   // the primary key nothing stops two rows from having the same
                                   // key, so the table is not accepted.
                                   RawSql(
                                       p,
                                       "CREATE TABLE prefs (key TEXT, type INTEGER, ival INTEGER, "
                                       "fval REAL, sval TEXT)");
                               }}),
    [](const testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

// A store whose key index lost three of its entries: the quick check passes it, and the three
// would read as missing and be overwritten by the next game. The whole check finds it, the index
// is rebuilt from the table and every value is there, whether the store is opened to play on or
// only read (which rebuilds a private copy and leaves the folder as it was).
TEST(SqlitePrefsStore, ADamagedKeyIndexIsRebuiltAndEveryValueKept) {
    const std::string damaged =
        std::string(CUBEWELL_FUZZ_DIR) + "/corpus/PrefsFile/damaged-key-index.sqlite";
    // Shared by the read-only and the writable open, so both are held to the same values.
    auto expectValues = [](engine::PrefsStore& store) {
        EXPECT_EQ(store.GetFloat("Money"), 108.0f);
        EXPECT_EQ(store.GetInt("GamesPlayed"), 2);
        EXPECT_EQ(store.GetInt("RecordEarth2Score"), 429);
        EXPECT_EQ(store.GetString("LastLoadedLevel"), "Earth2");
    };
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    // Work goes on in a copy; the corpus file stays unchanged and serves below as the reference
    // for the byte comparison.
    fs::copy_file(damaged, path);
    {
        LogCapture cap;
        std::string error;
        // The read-only view comes first because the writable open repairs the file, after which
        // there would be no damage left to read around.
        auto view = SqlitePrefsStore::OpenReadOnly(path, &error);
        ASSERT_NE(view, nullptr) << error;
        expectValues(*view);
        EXPECT_EQ(cap.Count(LogLevel::Warning, "read it with the index rebuilt"), 1);
        EXPECT_EQ(ReadBytes(path), ReadBytes(damaged));
        // The database is the only entry, so no log, index or rebuilt copy was left beside it,
        // even with the view still open.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
    }
    {
        LogCapture cap;
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_NE(store, nullptr);
        expectValues(*store);
        EXPECT_EQ(cap.Count(LogLevel::Warning,
                            "had a damaged index (integrity check failed: row "
                            "1 missing from index sqlite_autoindex_prefs_1"),
                  1);
        EXPECT_EQ(cap.Count(LogLevel::Error, ""), 0);
        EXPECT_TRUE(AsideFiles(dir).empty()) << "nothing was lost, so no copy is kept";
        // A write after the repair, read back below, shows that the rebuilt index is used for new
        // changes too.
        store->SetInt("GamesPlayed", 3);
    }
    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("GamesPlayed"), 3);
    EXPECT_EQ(store->GetFloat("Money"), 108.0f);
    // No warning on this open means the repair was stored in the file and was not just made in
    // memory for the previous run.
    EXPECT_EQ(cap.Count(LogLevel::Warning, ""), 0) << "the rebuilt store passes the check";
}

TEST(SqlitePrefsStore, DamagedFileMovesItsLogFilesAlongAndKeepsEarlierCopies) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    WriteBytes(path, "first damaged file");
    WriteBytes(path + "-wal", "its log");
    WriteBytes(path + "-shm", "its index");
    LogCapture cap;
    // The store is closed again at once, so the fresh database it put at `path` can be overwritten
    // with the second damaged file.
    ASSERT_NE(SqlitePrefsStore::Open(path), nullptr);
    WriteBytes(path, "second damaged file");  // usually within the same second
    ASSERT_NE(SqlitePrefsStore::Open(path), nullptr);

    const std::vector<std::string> aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    EXPECT_THAT(contents,
                testing::UnorderedElementsAre("first damaged file", "second damaged file"));
    // Finds the first copy by its contents, so the check does not depend on how the two names
    // sort.
    const std::string& first = contents[0] == "first damaged file" ? aside[0] : aside[1];
    // The log may hold commits that the main file lacks, so it has to keep its bytes and follow
    // its database under the matching name.
    EXPECT_EQ(ReadBytes(first + "-wal"), "its log");
    // The -shm file is only an index SQLite rebuilds from the log; it goes along unread.
    EXPECT_TRUE(fs::exists(first + "-shm"));
    EXPECT_EQ(cap.Count(LogLevel::Error, "is damaged"), 2);
}

TEST(SqlitePrefsStore, UnreachablePlaceReturnsNullAndTouchesNothing) {
    TempDir dir;
    WriteBytes(dir.File("file"), "x");
    const std::string places[] = {
        dir.File("missing/prefs.sqlite"),  // folder does not exist
        dir.File("file/prefs.sqlite"),     // a file where the folder should be
        dir.path(),                        // a folder where the file should be
    };
    for (const std::string& place : places) {
        SCOPED_TRACE(place);
        LogCapture cap;
        EXPECT_EQ(SqlitePrefsStore::Open(place), nullptr);
        EXPECT_EQ(cap.Count(LogLevel::Error, "Could not open the preference database " + place), 1);
        // A place that cannot be opened must not be mistaken for a damaged file, or the store
        // would try to move it aside.
        EXPECT_EQ(cap.Count(LogLevel::Error, "damaged"), 0);
    }
    // Only "file" is left: the missing folder was not created and nothing was moved aside.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// The changes of one commit are stored together or not at all: when the database refuses one
// of them (here a trigger aborts the write of "Money") the file holds none, the run still sees
// them all, and the retry that succeeds stores them together.
TEST(SqlitePrefsStore, ACommitFailingHalfWayStoresNothingOfIt) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    {
        // Stored before the trigger exists, so the file has an old price to fall back on: 100 must
        // still be there after the failed commit.
        auto store = SqlitePrefsStore::Open(path);
        store->SetFloat("Money", 100.0f);
    }
    RawSql(path,
           "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Money' "
           "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Opens a new read-only view on each call, because `store` itself would answer with changes it
    // only keeps in memory. A failed open also returns nothing, so the expectation inside tells
    // that apart from a missing key.
    auto stored = [&](const char* key) {
        std::string error;
        auto view = SqlitePrefsStore::OpenReadOnly(path, &error);
        EXPECT_NE(view, nullptr) << error;
        return view ? view->GetValue(key) : std::nullopt;
    };

    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    // With no wait between retries each commit below really tries the database, so its failure
    // comes from the trigger and not from a skipped try.
    store->SetRetryInterval(0.0);
    // "BoostsSave" would be accepted on its own; it is missing from the file only because it
    // shares a commit with the refused "Money".
    EXPECT_FALSE(store->Commit({{"BoostsSave", std::string("a bomb")}, {"Money", 50.0f}}));
    EXPECT_EQ(cap.Count(LogLevel::Error, "could not store 2 changes together"), 1);
    EXPECT_EQ(store->GetString("BoostsSave"), "a bomb");
    EXPECT_EQ(store->GetFloat("Money"), 50.0f);
    EXPECT_EQ(stored("BoostsSave"), std::nullopt) << "the item without its price";
    EXPECT_EQ(stored("Money"), engine::PrefValue(100.0f));

    // Later changes wait behind the kept ones; once the refusal is gone all are stored.
    EXPECT_FALSE(store->Commit({{"LastOpenedPlanet", std::string("Tower")}, {"Money", 20.0f}}));
    // The trigger does not mind this key either; it stays out of the file because its commit also
    // holds "Money".
    EXPECT_EQ(stored("LastOpenedPlanet"), std::nullopt);
    RawSql(path, "DROP TRIGGER refuse");
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(stored("BoostsSave"), engine::PrefValue(std::string("a bomb")));
    EXPECT_EQ(stored("LastOpenedPlanet"), engine::PrefValue(std::string("Tower")));
    // "Money" was 100 in the file, then 50 and 20 in memory; the newest of the kept values is what
    // gets stored.
    EXPECT_EQ(stored("Money"), engine::PrefValue(20.0f));
    // A commit on a sound store is stored at once, deletions included.
    EXPECT_TRUE(store->Commit({engine::PrefChange("BoostsSave"), {"Money", 15.0f}}));
    // A PrefChange made from a key alone, without a value, is a deletion.
    EXPECT_EQ(stored("BoostsSave"), std::nullopt);
    EXPECT_EQ(stored("Money"), engine::PrefValue(15.0f));
}

// A writer killed at an arbitrary point must leave an openable store holding every write
// that had returned before the kill.
TEST(SqlitePrefsStore, WritesThatReturnedSurviveSigkill) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    const long done = KillWhileItWorks(
        [&](const std::function<void(long)>& report) {
            auto store = SqlitePrefsStore::Open(path);
            // Leaves at once with an error code if there is no store, as the endless loop below
            // would have nothing to write to.
            if (!store)
                _exit(2);
            const std::string text(2000, 't');
            for (std::uint32_t n = 1;; ++n) {
                // Odd numbers store an int and even ones a long text: 1 gives i1 = 1, 2 gives s2 =
                // 2000 letters followed by "2". The number in each value lets the check below tell
                // a right value from one that landed under the wrong key.
                if (n % 2)
                    store->SetInt("i" + std::to_string(n), static_cast<std::int32_t>(n));
                else
                    store->SetString("s" + std::to_string(n), text + std::to_string(n));
                // Reported only after the write has returned, so a reported n means that writes 1
                // to n had all returned. Reporting earlier would make the check demand a write
                // that was still under way.
                report(n);
            }
        },
        300);
    ASSERT_GE(done, 300);

    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    // Being killed is not damage: the store must recover without logging an error.
    EXPECT_EQ(cap.Count(LogLevel::Error, ""), 0);
    const std::string text(2000, 't');
    // Follows the writer's odd and even rule and stops at the first missing value, naming its
    // number.
    for (long i = 1; i <= done; ++i) {
        if (i % 2)
            ASSERT_EQ(store->GetInt("i" + std::to_string(i)), static_cast<std::int32_t>(i)) << i;
        else
            ASSERT_EQ(store->GetString("s" + std::to_string(i)), text + std::to_string(i)) << i;
    }
    // At most the one write in flight at the kill may have landed beyond that.
    EXPECT_LE(store->All().size(), static_cast<std::size_t>(done) + 1);
}
