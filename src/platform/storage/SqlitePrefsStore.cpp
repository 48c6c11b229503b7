#include "platform/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#ifdef CUBEWELL_BROWSER
#include "platform/storage/BrowserStorage.h"
#endif

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/ReadableFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stored layout. `type` holds a PrefType number; only the column of that type is set.
#define CUBEWELL_PREFS_COLUMNS \
    "(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)"
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs " CUBEWELL_PREFS_COLUMNS;
// A store read from a file without the table reads an empty table of its own, in memory.
constexpr const char* kCreateTempTable = "CREATE TEMP TABLE prefs " CUBEWELL_PREFS_COLUMNS;
#undef CUBEWELL_PREFS_COLUMNS
const std::vector<std::string> kColumns = {"key", "type", "ival", "fval", "sval"};

enum class Verdict { Ok, Damaged, Unavailable };

// What kind of failure an SQLite result code stands for: a file that is not a sound
// database must be moved aside; anything else (permissions, missing folder, locks, a full
// disk) says nothing about the file, which must then be left alone.
Verdict Classify(int rc) {
    switch (rc & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return Verdict::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
        case SQLITE_FORMAT:
            return Verdict::Damaged;
        default:
            return Verdict::Unavailable;
    }
}

// Why a failed call keeps data from being stored, as the player is told it.
SaveFault FaultOf(sqlite3* db, int rc) {
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return SaveFault::DiskFull;
        case SQLITE_READONLY:
            return SaveFault::ReadOnly;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return SaveFault::Locked;
        case SQLITE_CONSTRAINT:
        case SQLITE_MISMATCH:
        case SQLITE_TOOBIG:
        case SQLITE_ERROR:
        case SQLITE_RANGE:
            return SaveFault::Refused;
        default: {
            // I/O errors and failed opens: the system's reason tells a full disk or a
            // read-only folder from anything else.
            const SaveFault f = SaveFaultOfErrno(db ? sqlite3_system_errno(db) : 0);
            return f == SaveFault::None ? SaveFault::Unavailable : f;
        }
    }
}

// SQLite's message for the last failure, with the system's reason when there is one.
std::string Reason(sqlite3* db, int rc) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (const int e = db ? sqlite3_system_errno(db) : 0)
        reason += std::string(" (") + std::strerror(e) + ")";
    return reason;
}

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Ok;
    SaveFault fault = SaveFault::None;
    std::string reason;
    // The file is a database whose integrity check failed: its indexes may be all that is
    // damaged, and rebuilding them from the table may recover every value.
    bool checkFailed = false;
};

Attempt Fail(sqlite3* db, int rc, std::string reason) {
    Attempt a;
    a.verdict = Classify(rc) == Verdict::Ok ? Verdict::Damaged : Classify(rc);
    a.fault = a.verdict == Verdict::Damaged ? SaveFault::Unavailable : FaultOf(db, rc);
    a.reason = std::move(reason);
    if (a.verdict == Verdict::Damaged && db) {
        // Closing must not fold the WAL into the damaged file: the pair is kept as found.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }
    sqlite3_close_v2(db);
    return a;
}

// Runs `sql` and hands every row to `row`; returns the SQLite result code.
template <typename RowFn>
int Query(sqlite3* db, const char* sql, RowFn&& row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string Text(sqlite3_stmt* stmt, int col) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, col)))
                : std::string();
}

std::string Joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// How a file is opened: for writing (made when missing), for reading with the usual locks
// (sees a running writer's latest commits), or as an unchanging file, which needs no lock
// and no -shm file, so it reads in a read-only folder and creates nothing.
enum class Access { ReadWrite, ReadOnly, Immutable };

// A file: URI naming `path` with `?immutable=1`.
std::string ImmutableUri(const std::string& path) {
    std::string uri = path.starts_with('/') ? "file://" : "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?immutable=1";
}

// A connection reading a file without the prefs table reads an empty one of its own.
int MakeEmptyTable(sqlite3* db) {
    int rc = sqlite3_exec(db, "PRAGMA temp_store=MEMORY", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCreateTempTable, nullptr, nullptr, nullptr);
    return rc;
}

// Opens the file and checks it is a sound preference database. For writing, the table is
// made when missing; for reading, a missing table reads as an empty one (a table of the
// connection's own, in memory). Other tables are left alone, so other local data may share
// the file.
Attempt TryOpen(const std::string& path, Access access) {
    // A FIFO in the place of the database or its log would block the open for ever, and a
    // device such as /dev/zero would read as an endless database.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string why;
        bool missing = false;
        if (!ReadableFile::IsRegular(path + suffix, &why, &missing) && !missing)
            return Fail(nullptr, SQLITE_CANTOPEN, fmt::format("{}{} is {}", path, suffix, why));
    }
    sqlite3* db = nullptr;
    int rc;
    if (access == Access::Immutable)
        rc = sqlite3_open_v2(ImmutableUri(path).c_str(), &db,
                             SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    else
        rc =
            sqlite3_open_v2(path.c_str(), &db,
                            access == Access::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                        : SQLITE_OPEN_READONLY,
                            nullptr);
    if (rc != SQLITE_OK)
        return Fail(db, rc, Reason(db, rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // A file that may not be written opens for reading without a word; say so.
    if (access == Access::ReadWrite && sqlite3_db_readonly(db, "main") == 1)
        return Fail(db, SQLITE_READONLY, "the file may only be read");

    // The whole check, which also compares every index with its table: a damaged key index
    // passes the quick one, and its keys then read as missing. On a played store it costs what
    // the quick one does, a quarter of a millisecond.
    std::vector<std::string> problems;
    rc = Query(db, "PRAGMA integrity_check(20)",
               [&](sqlite3_stmt* s) { problems.push_back(Text(s, 0)); });
    // A plain error here comes from the file itself (a header of a file format SQLite does not
    // know, a schema it cannot use): no state of the system mends it, so it counts as damage.
    if ((rc & 0xff) == SQLITE_ERROR)
        return Fail(db, SQLITE_CORRUPT, Reason(db, rc));
    if (rc != SQLITE_OK)
        return Fail(db, rc, Reason(db, rc));
    if (problems.size() != 1 || problems[0] != "ok") {
        Attempt a = Fail(db, SQLITE_CORRUPT, "integrity check failed: " + Joined(problems));
        a.checkFailed = true;
        return a;
    }

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(Text(s, 1));
        if (columns.back() == "key" && sqlite3_column_int(s, 5) == 1)
            keyIsPrimary = true;
    });
    if (rc != SQLITE_OK)
        return Fail(db, rc, Reason(db, rc));
    if (!columns.empty() && columns != kColumns) {
        return Fail(db, SQLITE_FORMAT,
                    "its prefs table has the columns (" + Joined(columns) + ") instead of (" +
                        Joined(kColumns) + ")");
    }
    if (!columns.empty() && !keyIsPrimary)
        return Fail(db, SQLITE_FORMAT, "the key column of its prefs table is not the primary key");

    if (access != Access::ReadWrite) {
        if (columns.empty() && (rc = MakeEmptyTable(db)) != SQLITE_OK)
            return Fail(db, rc, Reason(db, rc));
        Attempt ok;
        ok.db = db;
        return ok;
    }

#ifdef CUBEWELL_BROWSER
    // In a page the file is in memory and lasts once the page has copied it to IndexedDB,
    // which happens between frames, never inside a transaction: the journal can stay in
    // memory too, and every commit asks for that copy.
    const char* const journal = "memory";
    const char* const synchronous = "PRAGMA synchronous=OFF";
    sqlite3_commit_hook(
        db,
        [](void*) {
            BrowserStorage::Changed();
            return 0;
        },
        nullptr);
#else
    // WAL with synchronous=NORMAL: a commit is one append to the log without a flush to
    // the disk. A killed process loses nothing that was committed; a power cut may lose
    // the last commits but never tears one, and every write stays well under a millisecond.
    const char* const journal = "wal";
    const char* const synchronous = "PRAGMA synchronous=NORMAL";
#endif
    std::string mode;
    rc = Query(db, fmt::format("PRAGMA journal_mode={}", journal).c_str(),
               [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    if (rc != SQLITE_OK)
        return Fail(db, rc, Reason(db, rc));
    if (mode != journal)
        Log::Warning("Preference database {}: journal mode is {}, not {}", path, mode, journal);
    rc = sqlite3_exec(db, synchronous, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fail(db, rc, Reason(db, rc));

    Attempt ok;
    ok.db = db;
    return ok;
}

// Rebuilds every index of the database at `path` from its table. Returns the SQLite result
// code; `why` says what failed.
int RebuildIndexes(const std::string& path, std::string& why) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "REINDEX", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        why = Reason(db, rc);
    sqlite3_close_v2(db);
    return rc;
}

// Copies `from` and, when there is one, its -wal file to `to`; false with `error` set.
bool CopyWithLog(const std::string& from, const std::string& to, std::string& error) {
    for (const char* suffix : {"", "-wal"}) {
        if (*suffix && !Exists(from + suffix))
            continue;
        std::error_code ec;
        fs::copy_file(from + suffix, to + suffix, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "could not copy " + from + suffix + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// The database, its log and its -shm file, removed.
void RemoveWithLog(const std::string& path) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        fs::remove(path + suffix, ec);
    }
}

// A database larger than this is not copied to be read (a player's store is a few hundred kB).
constexpr std::uintmax_t kMaxCopiedBytes = 64u << 20;

// Reads the database at `path` through a private copy, for what cannot be read in place: a log
// whose -shm index is missing and cannot be made (SQLite reads such a log only where it may make
// the index, and an unchanging read ignores the log), or indexes that fail the check (the copy's
// are rebuilt from its table). The copy, with its log, goes to a folder of its own, where SQLite
// reads the log as usual; what it holds is copied into memory and the folder removed, so the
// player's folder is never written. Fails as Unavailable when no copy can be made.
Attempt TryReadCopy(const std::string& path) {
    std::error_code ec;
    std::uintmax_t bytes = fs::file_size(path, ec);
    if (!ec && Exists(path + "-wal"))
        bytes += fs::file_size(path + "-wal", ec);
    if (ec)
        return Fail(nullptr, SQLITE_CANTOPEN, "its size cannot be read: " + ec.message());
    if (bytes > kMaxCopiedBytes)
        return Fail(nullptr, SQLITE_CANTOPEN,
                    fmt::format("it is {} MB, too large to be copied", bytes >> 20));
    std::string folder = (fs::temp_directory_path(ec) / "cubewell-prefs-XXXXXX").string();
    if (ec || !mkdtemp(folder.data()))
        return Fail(nullptr, SQLITE_CANTOPEN,
                    std::string("no folder for a copy: ") + std::strerror(errno));
    struct Remove {
        std::string folder;
        ~Remove() {
            std::error_code ignored;
            fs::remove_all(folder, ignored);
        }
    } removeAtEnd{folder};
    const std::string copy = folder + "/" + fs::path(path).filename().string();
    std::string error;
    if (!CopyWithLog(path, copy, error))
        return Fail(nullptr, SQLITE_CANTOPEN, error);
    Attempt a = TryOpen(copy, Access::ReadOnly);
    std::string rebuilt;
    if (a.verdict == Verdict::Damaged && a.checkFailed) {
        if (RebuildIndexes(copy, error) != SQLITE_OK)
            return a;
        rebuilt = a.reason;
        a = TryOpen(copy, Access::ReadOnly);
        if (a.verdict == Verdict::Ok)
            Log::Warning(
                "Preference database {}: its index is damaged ({}); read it with the "
                "index rebuilt, every value is there",
                path, rebuilt);
    }
    if (a.verdict != Verdict::Ok)
        return a;
    // Into memory: every page, the log's newest included.
    sqlite3* memory = nullptr;
    int rc = sqlite3_open_v2(":memory:", &memory, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* backup = sqlite3_backup_init(memory, "main", a.db, "main");
        rc = backup ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(memory);
        if (backup)
            sqlite3_backup_finish(backup);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
    }
    sqlite3_close_v2(a.db);
    if (rc != SQLITE_OK)
        return Fail(memory, SQLITE_CANTOPEN, "its copy cannot be read: " + Reason(memory, rc));
    sqlite3_extended_result_codes(memory, 1);
    bool table = false;
    rc = Query(memory, "PRAGMA table_info(prefs)", [&](sqlite3_stmt*) { table = true; });
    if (rc == SQLITE_OK && !table)
        rc = MakeEmptyTable(memory);
    if (rc != SQLITE_OK)
        return Fail(memory, rc, Reason(memory, rc));
    Attempt ok;
    ok.db = memory;
    return ok;
}

// Opens an existing file for reading. With a -wal file that holds commits and its -shm index
// beside it (a writer runs, or ran and was killed) the usual locked read sees the latest
// commits. A log without its index is read through a private copy, and so is a file whose
// indexes fail the check. Otherwise the file is read as unchanging: the locked read would have
// to make the -shm file, and reading must make nothing.
Attempt TryOpenForReading(const std::string& path) {
    std::error_code ec;
    const bool log = Exists(path + "-wal") && fs::file_size(path + "-wal", ec) > 0 && !ec;
    Attempt a;
    if (log && Exists(path + "-shm")) {
        a = TryOpen(path, Access::ReadOnly);
        if (a.verdict == Verdict::Unavailable) {
            Log::Warning(
                "Preference database {}: its log cannot be read ({}); reading the file alone", path,
                a.reason);
            a = TryOpen(path, Access::Immutable);
        }
    } else if (log) {
        a = TryReadCopy(path);
        if (a.verdict == Verdict::Unavailable) {
            // The newest progress is in the log alone; what the file holds is the best there is.
            Log::Error(
                "Preference database {}: its log cannot be read without a -shm index beside it, "
                "and no copy of it can be read ({}); the progress shown is older than the newest",
                path, a.reason);
            a = TryOpen(path, Access::Immutable);
        }
    } else {
        a = TryOpen(path, Access::Immutable);
    }
    if (a.verdict == Verdict::Damaged && a.checkFailed) {
        Attempt copy = TryReadCopy(path);
        if (copy.verdict == Verdict::Ok) {
            sqlite3_close_v2(a.db);
            return copy;
        }
    }
    return a;
}

// Moves the database and its -wal and -shm files aside, keeping the suffixes so the copy
// still opens with its log. Returns false (with `error` set) when a file could not be moved.
bool MoveAside(const std::string& path, const std::string& target, std::string& error) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!Exists(from))
            continue;
        std::error_code ec;
        fs::rename(from, target + suffix, ec);
        if (ec) {
            error = "could not move " + from + ": " + ec.message();
            return false;
        }
    }
    return true;
}

// A database that failed its integrity check, moved aside to `aside`: copied back to `path` with
// its indexes rebuilt from its table. When that passes the check, every value is there and the
// store opens as usual; otherwise the copy goes again and the attempt says why (`reason`, the
// first check's finding, stays the reason given).
Attempt TryRebuilt(const std::string& path, const std::string& aside, std::string& reason) {
    std::string error;
    Attempt failed;
    failed.verdict = Verdict::Damaged;
    if (!CopyWithLog(aside, path, error) || RebuildIndexes(path, error) != SQLITE_OK) {
        RemoveWithLog(path);
        Log::Warning("Preference database {}: its indexes could not be rebuilt ({})", path, error);
        return failed;
    }
    Attempt a = TryOpen(path, Access::ReadWrite);
    if (a.verdict != Verdict::Ok) {
        RemoveWithLog(path);
        reason += "; rebuilding its indexes did not mend it: " + a.reason;
        return failed;
    }
    Log::Warning(
        "The preference database {} had a damaged index ({}); rebuilt it from the stored "
        "values, every one of which is kept",
        path, reason);
    return a;
}

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path,
                                                         OpenFailure* failure) {
    auto fail = [&](SaveFault fault, std::string detail) -> std::unique_ptr<SqlitePrefsStore> {
        if (failure)
            *failure = {fault, std::move(detail)};
        return nullptr;
    };
    Attempt a = TryOpen(path, Access::ReadWrite);
    if (a.verdict == Verdict::Damaged) {
        const std::string target = DataPaths::AsideName(path, {"-wal", "-shm"});
        std::string error;
        if (!MoveAside(path, target, error)) {
            Log::Error("The preference database {} is damaged ({}) and {}; it is left as it is",
                       path, a.reason, error);
            return fail(SaveFault::Unavailable, "the file is damaged and " + error);
        }
        std::string reason = a.reason;
        a = a.checkFailed ? TryRebuilt(path, target, reason) : Attempt{};
        if (a.db) {
            // Every value is back: the damaged copy is not needed.
            RemoveWithLog(target);
        } else {
            Log::Error(
                "The preference database {} is damaged ({}); moved it aside to {} and started "
                "with fresh preferences",
                path, reason, target);
            a = TryOpen(path, Access::ReadWrite);
        }
    }
    if (a.verdict == Verdict::Ok) {
        auto store =
            std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(a.db, path, Mode::ReadWrite));
        if (!store->Prepare())
            return fail(SaveFault::Unavailable, "its queries cannot be prepared");
        return store;
    }
    // It cannot be written: read what is stored, so the player's progress is there, and keep
    // this run's changes in memory.
    if (a.verdict == Verdict::Unavailable && Exists(path)) {
        Attempt r = TryOpenForReading(path);
        if (r.verdict == Verdict::Ok) {
            auto store =
                std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(r.db, path, Mode::ReadOnly));
            if (!store->Prepare())
                return fail(SaveFault::Unavailable, "its queries cannot be prepared");
            store->fault_ = a.fault == SaveFault::None ? SaveFault::ReadOnly : a.fault;
            store->faultDetail_ = "cannot write " + path + ": " + a.reason;
            store->lastAttempt_ = std::chrono::steady_clock::now();
            Log::Error(
                "The preference database {} can be read but not written ({}); progress of this "
                "run is kept in memory until it can be saved",
                path, a.reason);
            SaveHealth::Failed(path, store->fault_, store->faultDetail_,
                               [s = store.get()] { s->Flush(); });
            return store;
        }
    }
    Log::Error("Could not open the preference database {}: {}", path, a.reason);
    return fail(a.fault == SaveFault::None ? SaveFault::Unavailable : a.fault,
                "cannot open " + path + ": " + a.reason);
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::OpenReadOnly(const std::string& path,
                                                                 std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<SqlitePrefsStore> {
        if (error)
            *error = std::move(why);
        return nullptr;
    };
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return fail(fs::exists(path, ec) ? path + " is not a file" : "there is no " + path);
    Attempt a = TryOpenForReading(path);
    if (a.verdict == Verdict::Damaged)
        return fail(path + " is damaged: " + a.reason);
    if (a.verdict != Verdict::Ok)
        return fail("cannot read " + path + ": " + a.reason);
    auto store = std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(a.db, path, Mode::Inspect));
    if (!store->Prepare())
        return fail("cannot read " + path + ": its queries cannot be prepared");
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path, Mode mode)
    : db_(db), path_(std::move(path)), mode_(mode) {
    // Past the checks at open, a lock held by another program must not stall a frame long;
    // the write is kept and retried instead.
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
}

SqlitePrefsStore::~SqlitePrefsStore() {
    if (mode_ != Mode::Inspect && unsaved() && !Flush())
        Log::Error("{} preference changes of this run could not be saved in {} ({}): {}",
                   unsavedChanges(), path_, SaveFaultName(fault_), faultDetail_);
    if (fault_ != SaveFault::None)
        SaveHealth::Saved(path_);
    Finalize();
    sqlite3_close_v2(db_);
}

void SqlitePrefsStore::Finalize() {
    for (sqlite3_stmt** s : {&select_, &exists_, &upsert_, &delete_, &deleteAll_, &selectAll_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool SqlitePrefsStore::Prepare() {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1"},
        {&exists_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&upsert_,
         "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
        {&selectAll_, "SELECT key, type, ival, fval, sval FROM prefs ORDER BY key"},
    };
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
            SQLITE_OK) {
            Log::Error("Could not prepare a query on the preference database {}: {}", path_,
                       sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

namespace {

// Resets and unbinds a cached statement when the scope ends, whatever happened.
struct StmtReset {
    sqlite3_stmt* stmt;
    ~StmtReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // An empty view may carry a null pointer, which SQLite would bind as NULL.
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()),
                      SQLITE_STATIC);
}

const char* ColumnTypeName(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "a text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "nothing";
    }
}

// The value of a row whose columns start at `first` (type, ival, fval, sval), or nullopt
// after a warning when the row cannot be a value this game wrote: a type it does not know,
// no value in the type's column, or a number out of the type's range. Such a row reads as a
// value of the wrong type would: missing, so the reader takes its default.
std::optional<PrefValue> RowValue(sqlite3_stmt* stmt, int first, std::string_view key) {
    const int typeColumn = sqlite3_column_type(stmt, first);
    const sqlite3_int64 type = sqlite3_column_int64(stmt, first);
    if (typeColumn != SQLITE_INTEGER || type < 0 || type > static_cast<int>(PrefType::String)) {
        Log::Warning("Preference \"{}\" has the unknown stored type {}; treated as missing", key,
                     Text(stmt, first));
        return std::nullopt;
    }
    const int column = first + 1 + static_cast<int>(type);
    const int stored = sqlite3_column_type(stmt, column);
    auto odd = [&](const std::string& what) -> std::optional<PrefValue> {
        Log::Warning("Preference \"{}\" of type {} holds {}; treated as missing", key,
                     PrefTypeName(static_cast<PrefType>(type)), what);
        return std::nullopt;
    };
    switch (static_cast<PrefType>(type)) {
        case PrefType::Int: {
            if (stored != SQLITE_INTEGER)
                return odd(ColumnTypeName(stored));
            const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max())
                return odd(fmt::format("{}, outside the 32-bit range", v));
            return PrefValue(static_cast<std::int32_t>(v));
        }
        case PrefType::Float: {
            if (stored != SQLITE_FLOAT && stored != SQLITE_INTEGER)
                return odd(ColumnTypeName(stored));
            const double v = sqlite3_column_double(stmt, column);
            // Infinities are floats too; finite values beyond the float range are not.
            if (std::isfinite(v) && std::fabs(v) > std::numeric_limits<float>::max())
                return odd(fmt::format("{}, outside the 32-bit float range", v));
            return PrefValue(static_cast<float>(v));
        }
        case PrefType::String:
            if (stored != SQLITE_TEXT && stored != SQLITE_BLOB)
                return odd(ColumnTypeName(stored));
            return PrefValue(Text(stmt, column));
    }
    return std::nullopt;
}

}  // namespace

int SqlitePrefsStore::Run(sqlite3_stmt* stmt) const {
    StmtReset reset{stmt};
    return sqlite3_step(stmt);
}

int SqlitePrefsStore::Upsert(std::string_view key, const PrefValue& value) {
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOf(value)));
    int rc = SQLITE_OK;
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        rc = sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_double(upsert_, 4, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        rc = sqlite3_bind_text64(upsert_, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(upsert_);
        return rc;
    }
    return Run(upsert_);
}

int SqlitePrefsStore::Remove(std::string_view key) {
    BindKey(delete_, key);
    return Run(delete_);
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
    if (unsaved()) {
        if (auto it = kept_.find(key); it != kept_.end())
            return it->second.has_value();
        if (deleteAllKept_)
            return false;
    }
    StmtReset reset{exists_};
    BindKey(exists_, key);
    int rc = sqlite3_step(exists_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Log::Error("Could not read preference \"{}\" in {}: {}", key, path_, sqlite3_errmsg(db_));
    return false;
}

std::optional<PrefValue> SqlitePrefsStore::Read(std::string_view key) const {
    if (unsaved()) {
        if (auto it = kept_.find(key); it != kept_.end())
            return it->second;
        if (deleteAllKept_)
            return std::nullopt;
    }
    StmtReset reset{select_};
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW)
        return RowValue(select_, 0, key);
    if (rc != SQLITE_DONE)
        Log::Error("Could not read preference \"{}\" in {}: {}", key, path_, sqlite3_errmsg(db_));
    return std::nullopt;
}

bool SqlitePrefsStore::Write(std::string_view key, PrefValue value) {
    if (mode_ != Mode::ReadWrite || unsaved()) {
        Keep(key, std::move(value));
        return RetryIfDue();
    }
    const int rc = Upsert(key, value);
    if (rc == SQLITE_DONE)
        return true;
    Failing(rc, fmt::format("store preference \"{}\"", key));
    Keep(key, std::move(value));
    return false;
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    if (mode_ != Mode::ReadWrite || unsaved()) {
        Keep(key, std::nullopt);
        return RetryIfDue();
    }
    const int rc = Remove(key);
    if (rc == SQLITE_DONE)
        return true;
    Failing(rc, fmt::format("delete preference \"{}\"", key));
    Keep(key, std::nullopt);
    return false;
}

bool SqlitePrefsStore::DeleteAll() {
    if (mode_ == Mode::ReadWrite && !unsaved()) {
        const int rc = Run(deleteAll_);
        if (rc == SQLITE_DONE)
            return true;
        Failing(rc, "delete every preference");
    }
    kept_.clear();
    deleteAllKept_ = true;
    return RetryIfDue();
}

bool SqlitePrefsStore::Commit(const std::vector<PrefChange>& changes) {
    auto keepAll = [&] {
        for (const PrefChange& c : changes)
            Keep(c.key, c.value);
    };
    if (mode_ != Mode::ReadWrite || unsaved()) {
        // Kept changes are stored together by Flush, in one transaction.
        keepAll();
        return RetryIfDue();
    }
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = changes.begin(); rc == SQLITE_OK && it != changes.end(); ++it) {
        const int step = it->value ? Upsert(it->key, *it->value) : Remove(it->key);
        rc = step == SQLITE_DONE ? SQLITE_OK : step;
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        return true;
    Failing(rc, fmt::format("store {} changes together", changes.size()));
    if (!sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    keepAll();
    return false;
}

void SqlitePrefsStore::Keep(std::string_view key, std::optional<PrefValue> value) {
    auto it = kept_.find(key);
    if (it != kept_.end())
        it->second = std::move(value);
    else
        kept_.emplace(std::string(key), std::move(value));
}

std::size_t SqlitePrefsStore::unsavedChanges() const {
    return kept_.size() + (deleteAllKept_ ? 1 : 0);
}

void SqlitePrefsStore::Failing(int rc, std::string_view what) {
    const SaveFault fault = FaultOf(db_, rc);
    std::string detail = fmt::format("could not {} in {}: {}", what, path_, Reason(db_, rc));
    lastAttempt_ = std::chrono::steady_clock::now();
    // One error per failure and per change of reason, not one per write.
    if (fault != fault_)
        Log::Error(
            "Preferences cannot be saved ({}): {}; changes are kept for this run and saving is "
            "retried",
            SaveFaultName(fault), detail);
    fault_ = fault;
    faultDetail_ = detail;
    SaveHealth::Failed(path_, fault_, std::move(detail), [this] { Flush(); });
}

bool SqlitePrefsStore::RetryIfDue() {
    if (mode_ == Mode::Inspect)
        return false;
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - lastAttempt_;
    if (since.count() < retryInterval_)
        return false;
    return Flush();
}

bool SqlitePrefsStore::Reconnect() {
    Attempt a = TryOpen(path_, Access::ReadWrite);
    if (a.verdict != Verdict::Ok) {
        if (a.db)
            sqlite3_close_v2(a.db);
        fault_ = a.fault == SaveFault::None ? fault_ : a.fault;
        return false;
    }
    Finalize();
    sqlite3_close_v2(db_);
    db_ = a.db;
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    mode_ = Mode::ReadWrite;
    if (!Prepare()) {
        fault_ = SaveFault::Unavailable;
        return false;
    }
    Log::Info("The preference database {} can be written again", path_);
    return true;
}

bool SqlitePrefsStore::Flush() {
    if (mode_ == Mode::Inspect)
        return !unsaved();
    if (mode_ == Mode::ReadWrite && fault_ == SaveFault::None && !unsaved())
        return true;
    lastAttempt_ = std::chrono::steady_clock::now();
    if (mode_ == Mode::ReadOnly && !Reconnect()) {
        SaveHealth::Failed(path_, fault_, faultDetail_, [this] { Flush(); });
        return false;
    }
    const std::size_t changes = unsavedChanges();
    if (changes > 0) {
        // All kept changes in one transaction: after a failure nothing half-stored remains.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK && deleteAllKept_) {
            const int step = Run(deleteAll_);
            rc = step == SQLITE_DONE ? SQLITE_OK : step;
        }
        for (auto it = kept_.begin(); rc == SQLITE_OK && it != kept_.end(); ++it) {
            const int step = it->second ? Upsert(it->first, *it->second) : Remove(it->first);
            rc = step == SQLITE_DONE ? SQLITE_OK : step;
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Failing(rc, fmt::format("store {} kept preference changes", changes));
            if (!sqlite3_get_autocommit(db_))
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        kept_.clear();
        deleteAllKept_ = false;
    }
    if (fault_ != SaveFault::None) {
        Log::Info("Preferences are saved again in {}: {} kept changes stored", path_, changes);
        fault_ = SaveFault::None;
        faultDetail_.clear();
        SaveHealth::Saved(path_);
    }
    return true;
}

void SqlitePrefsStore::ForEach(const std::function<void(const PrefEntry&)>& visit) const {
    // Rows are read in full before `visit` runs, so it may use the store freely.
    std::vector<PrefEntry> entries;
    if (!deleteAllKept_) {
        StmtReset reset{selectAll_};
        int rc;
        while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
            // A key that is not a text (a damaged or foreign row) is found by no reader, which
            // asks by text; listed, it would be a key the store says it does not have.
            if (const int type = sqlite3_column_type(selectAll_, 0); type != SQLITE_TEXT) {
                Log::Warning("Preference database {}: a row's key is {}, not a text; left out",
                             path_, ColumnTypeName(type));
                continue;
            }
            std::string key = Text(selectAll_, 0);
            if (std::optional<PrefValue> value = RowValue(selectAll_, 1, key))
                entries.push_back({std::move(key), std::move(*value)});
        }
        if (rc != SQLITE_DONE)
            Log::Error("Could not list the preferences in {}: {}", path_, sqlite3_errmsg(db_));
    }
    if (!kept_.empty()) {
        // Changes kept for this run replace what is stored; the result stays in key order.
        std::map<std::string, PrefValue, std::less<>> merged;
        for (PrefEntry& e : entries)
            merged.emplace(std::move(e.key), std::move(e.value));
        for (const auto& [key, value] : kept_) {
            if (value)
                merged.insert_or_assign(key, *value);
            else
                merged.erase(key);
        }
        entries.clear();
        for (auto& [key, value] : merged)
            entries.push_back({key, std::move(value)});
    }
    for (const PrefEntry& e : entries)
        visit(e);
}

}  // namespace engine
