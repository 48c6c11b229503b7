// Writes that cannot be stored: the store tells its caller and SaveHealth, keeps the change for
// the run, and stores it when a retry succeeds; a store that can only be read is read, not lost.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/PrivateMounts.h"
#include "platform/storage/RawSql.h"
#include "platform/storage/SaveHealth.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::RawSql;
using engine::SaveFault;
using engine::SaveHealth;
using engine::SqlitePrefsStore;
namespace fs = std::filesystem;

namespace {

// A change big enough that the log file must grow to hold it.
std::string Big() {
    return std::string(96 * 1024, 'g');
}

std::vector<std::string> FolderListing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string() + ":" +
                        std::to_string(e.is_regular_file() ? fs::file_size(e.path()) : 0));
    std::sort(names.begin(), names.end());
    return names;
}

class PrefsWriteFailure : public testing::Test {
  protected:
    void SetUp() override { SaveHealth::Reset(); }
    void TearDown() override { SaveHealth::Reset(); }
};

// The store at `path` on a small disk of its own, which a test may make read-only.
class PrefsOnADiskOfTheirOwn : public PrefsWriteFailure {
  protected:
    void SetUp() override {
        PrefsWriteFailure::SetUp();
        std::string why;
        if (!PrivateMounts::Available(&why))
            GTEST_SKIP() << "no private mounts: " << why;
        disk = std::make_unique<Tmpfs>(dir.File("disk"), 512 * 1024);
        ASSERT_TRUE(disk->mounted()) << disk->error();
        path = disk->File("prefs.sqlite");
    }
    TempDir dir;
    std::unique_ptr<Tmpfs> disk;
    std::string path;
};

struct FaultContext {
    std::unique_ptr<Tmpfs> disk;
    sqlite3* holder = nullptr;  // another program's connection
};

// What makes writes fail, and what makes them work again.
struct FaultCase {
    const char* name;
    bool needsMounts;
    SaveFault fault;
    std::function<void(const std::string& path, FaultContext& c)> inject;
    std::function<void(const std::string& path, FaultContext& c)> clear;
};

class PrefsWriteFailureCases : public testing::TestWithParam<FaultCase> {
  protected:
    void SetUp() override { SaveHealth::Reset(); }
    void TearDown() override {
        if (context.holder)
            sqlite3_close(context.holder);
        SaveHealth::Reset();
    }
    TempDir dir;
    FaultContext context;
};

TEST_P(PrefsWriteFailureCases, CallerIsToldTheChangeIsKeptAndARetryStoresIt) {
    const FaultCase& c = GetParam();
    std::string folder = dir.path();
    if (c.needsMounts) {
        std::string why;
        if (!PrivateMounts::Available(&why))
            GTEST_SKIP() << "no private mounts: " << why;
        context.disk = std::make_unique<Tmpfs>(dir.File("disk"), 512 * 1024);
        ASSERT_TRUE(context.disk->mounted()) << context.disk->error();
        folder = context.disk->path();
    }
    const std::string path = folder + "/prefs.sqlite";
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    store->SetRetryInterval(0.0);
    ASSERT_TRUE(store->SetFloat("Money", 10.0f));
    ASSERT_TRUE(store->SetInt("Gone", 1));

    c.inject(path, context);
    LogCapture cap;
    EXPECT_FALSE(store->SetFloat("Money", 250.5f));
    EXPECT_FALSE(store->SetString("LevelSaveTower", Big()));
    EXPECT_FALSE(store->DeleteKey("Gone"));
    // The run goes on with its changes.
    EXPECT_EQ(store->GetFloat("Money"), 250.5f);
    EXPECT_EQ(store->GetString("LevelSaveTower"), Big());
    EXPECT_FALSE(store->HasKey("Gone"));
    EXPECT_EQ(store->All().size(), 2u);
    EXPECT_EQ(store->unsavedChanges(), 3u);
    EXPECT_EQ(store->fault(), c.fault) << engine::SaveFaultName(store->fault());
    ASSERT_FALSE(SaveHealth::ok());
    EXPECT_EQ(SaveHealth::First().fault, c.fault);
    EXPECT_EQ(SaveHealth::First().source, path);
    EXPECT_EQ(SaveHealth::failures(), 1u);
    // One error for the failure, not one per write.
    EXPECT_EQ(cap.Count(LogLevel::Error, "Preferences cannot be saved"), 1);

    c.clear(path, context);
    SaveHealth::Retry();
    EXPECT_TRUE(SaveHealth::ok());
    EXPECT_EQ(store->unsavedChanges(), 0u);
    EXPECT_EQ(cap.Count(LogLevel::Info, "Preferences are saved again"), 1);
    EXPECT_TRUE(store->SetInt("After", 3));
    store.reset();

    auto reopened = SqlitePrefsStore::Open(path);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetFloat("Money"), 250.5f);
    EXPECT_EQ(reopened->GetString("LevelSaveTower"), Big());
    EXPECT_FALSE(reopened->HasKey("Gone"));
    EXPECT_EQ(reopened->GetInt("After"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PrefsWriteFailureCases,
    testing::Values(FaultCase{"DiskFull", true, SaveFault::DiskFull,
                              [](const std::string&, FaultContext& c) { c.disk->Fill(); },
                              [](const std::string&, FaultContext& c) { c.disk->Unfill(); }},
                    FaultCase{"LockedByAnotherProgram", false, SaveFault::Locked,
                              [](const std::string& path, FaultContext& c) {
                                  ASSERT_EQ(sqlite3_open(path.c_str(), &c.holder), SQLITE_OK);
                                  ASSERT_EQ(sqlite3_exec(c.holder, "BEGIN IMMEDIATE", nullptr,
                                                         nullptr, nullptr),
                                            SQLITE_OK);
                              },
                              [](const std::string&, FaultContext& c) {
                                  sqlite3_exec(c.holder, "COMMIT", nullptr, nullptr, nullptr);
                              }},
                    FaultCase{
                        "SchemaRefusesChanges", false, SaveFault::Refused,
                        [](const std::string& path, FaultContext&) {
                            RawSql(path,
                                   "CREATE TRIGGER no_insert BEFORE INSERT ON prefs BEGIN SELECT "
                                   "RAISE(ABORT, 'no more'); END;"
                                   "CREATE TRIGGER no_delete BEFORE DELETE ON prefs BEGIN SELECT "
                                   "RAISE(ABORT, 'no less'); END;");
                        },
                        [](const std::string& path, FaultContext&) {
                            RawSql(path, "DROP TRIGGER no_insert; DROP TRIGGER no_delete");
                        }}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// Writes while failing are retried at most once per interval, so a held lock stalls a frame
// once in a while, not every frame.
TEST_F(PrefsWriteFailure, RetriesWaitForTheirInterval) {
    TempDir dir;
    const std::string path = dir.File("prefs.sqlite");
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetInt("Quality", 1));
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store->SetInt("Quality", 2));
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    // Within the interval the next write is kept without a try, though it would work now.
    EXPECT_FALSE(store->SetInt("Quality", 0));
    EXPECT_EQ(store->unsavedChanges(), 1u);
    EXPECT_TRUE(store->Flush());
    sqlite3_close(holder);
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(path)->GetInt("Quality"), 0);
}

// A data folder that cannot be written: the stored progress is read, so it is shown and kept;
// the run's changes stay in memory; nothing in the folder changes; and once the folder can be
// written again the kept changes are stored.
TEST_F(PrefsOnADiskOfTheirOwn, ReadOnlyFolderIsReadAndItsProgressKept) {
    {
        auto store = SqlitePrefsStore::Open(path);
        ASSERT_NE(store, nullptr);
        store->SetFloat("Money", 1234.5f);
        store->SetInt("RecordTowerScore", 900);
    }
    ASSERT_TRUE(disk->SetReadOnly(true));
    const std::vector<std::string> before = FolderListing(disk->path());

    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetFloat("Money"), 1234.5f);
    EXPECT_EQ(store->GetInt("RecordTowerScore"), 900);
    EXPECT_EQ(cap.Count(LogLevel::Error, "can be read but not written"), 1);
    ASSERT_FALSE(SaveHealth::ok()) << "the start itself says so";
    EXPECT_EQ(SaveHealth::First().fault, SaveFault::ReadOnly);

    store->SetRetryInterval(0.0);
    EXPECT_FALSE(store->SetFloat("Money", 1300.0f));
    EXPECT_EQ(store->GetFloat("Money"), 1300.0f);
    EXPECT_EQ(FolderListing(disk->path()), before);

    ASSERT_TRUE(disk->SetReadOnly(false));
    EXPECT_TRUE(store->Flush());
    EXPECT_FALSE(store->readOnly());
    EXPECT_TRUE(SaveHealth::ok());
    store.reset();
    EXPECT_EQ(SqlitePrefsStore::Open(path)->GetFloat("Money"), 1300.0f);
}

// A game killed after its last commits leaves them in the log; when its -shm index is gone too
// and the folder is read-only, SQLite cannot read that log in place (it would have to make the
// index). The store reads it through a private copy: the newest progress is shown, by the game
// and by a tool's read alike, and nothing in the folder changes.
TEST_F(PrefsOnADiskOfTheirOwn, ReadOnlyFolderWithALogAndNoIndexShowsTheNewestProgress) {
    {
        auto store = SqlitePrefsStore::Open(path);
        store->SetInt("GamesPlayed", 2);
        store->SetInt("RecordEarth2Score", 487);
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = SqlitePrefsStore::Open(path);
        store->SetInt("GamesPlayed", 9);
        store->SetInt("RecordEarth2Score", 499);
        _exit(0);  // no close: the commits stay in the log
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    fs::remove(path + "-shm");
    ASSERT_TRUE(disk->SetReadOnly(true));
    const std::vector<std::string> before = FolderListing(disk->path());

    LogCapture cap;
    auto store = SqlitePrefsStore::Open(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->readOnly());
    EXPECT_EQ(store->GetInt("GamesPlayed"), 9);
    EXPECT_EQ(store->GetInt("RecordEarth2Score"), 499);
    std::string error;
    auto view = SqlitePrefsStore::OpenReadOnly(path, &error);
    ASSERT_NE(view, nullptr) << error;
    EXPECT_EQ(view->GetInt("GamesPlayed"), 9);
    EXPECT_EQ(cap.Count(LogLevel::Error, "older than the newest"), 0);
    EXPECT_EQ(FolderListing(disk->path()), before);
}

// No database at all (here: a path longer than SQLite opens): the game runs on a memory store
// that says nothing is saved, and every write tells its caller so.
TEST_F(PrefsWriteFailure, NoDatabaseFallsBackToMemoryAndSaysSo) {
    TempDir dir;
    std::string deep = dir.path();
    while (deep.size() < 700)
        deep += "/" + std::string(60, 'd');
    LogCapture cap;
    EXPECT_FALSE(engine::Prefs::OpenDataDir(deep));
    ASSERT_FALSE(SaveHealth::ok());
    EXPECT_EQ(SaveHealth::First().source, deep + "/prefs.sqlite");
    EXPECT_FALSE(engine::Prefs::SetFloat("Money", 5.0f));
    EXPECT_EQ(engine::Prefs::GetFloat("Money"), 5.0f);
    EXPECT_EQ(engine::Prefs::Store().unsavedChanges(), 1u);
    EXPECT_EQ(cap.Count(LogLevel::Error, "kept in memory for this run only"), 1);
    engine::Prefs::SetStore(nullptr);
    EXPECT_TRUE(SaveHealth::ok()) << "a replaced store no longer counts";
}

// The number of failures counts each time saving goes from working to failing, not each write
// or each failing writer.
TEST_F(PrefsWriteFailure, SaveHealthCountsFailuresOncePerEpisode) {
    SaveHealth::Failed("a", SaveFault::DiskFull, "full");
    SaveHealth::Failed("a", SaveFault::DiskFull, "still full");
    SaveHealth::Failed("b", SaveFault::Locked, "held");
    EXPECT_EQ(SaveHealth::failures(), 1u);
    EXPECT_EQ(SaveHealth::First().detail, "still full");
    SaveHealth::Saved("a");
    EXPECT_EQ(SaveHealth::First().source, "b");
    SaveHealth::Saved("b");
    EXPECT_TRUE(SaveHealth::ok());
    SaveHealth::Failed("a", SaveFault::ReadOnly, "ro");
    EXPECT_EQ(SaveHealth::failures(), 2u);
}

}  // namespace
