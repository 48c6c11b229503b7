#include "platform/storage/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/engine/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stored layout. `type` holds a PrefType number; only the column of that type is set.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)";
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

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Ok;
    std::string reason;
};

Attempt Fail(sqlite3* db, int rc, std::string reason) {
    Attempt a;
    a.verdict = Classify(rc) == Verdict::Ok ? Verdict::Damaged : Classify(rc);
    a.reason = std::move(reason);
    if (a.verdict == Verdict::Damaged) {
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

// Opens the file and checks it is a sound preference database, making the table when
// missing. Other tables are left alone, so other local data may share the file.
Attempt TryOpen(const std::string& path) {
    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        return Fail(db, rc, reason);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);

    std::vector<std::string> problems;
    rc = Query(db, "PRAGMA quick_check", [&](sqlite3_stmt* s) { problems.push_back(Text(s, 0)); });
    if (rc != SQLITE_OK)
        return Fail(db, rc, sqlite3_errmsg(db));
    if (problems.size() != 1 || problems[0] != "ok")
        return Fail(db, SQLITE_CORRUPT, "integrity check failed: " + Joined(problems));

    std::vector<std::string> columns;
    bool keyIsPrimary = false;
    rc = Query(db, "PRAGMA table_info(prefs)", [&](sqlite3_stmt* s) {
        columns.push_back(Text(s, 1));
        if (columns.back() == "key" && sqlite3_column_int(s, 5) == 1)
            keyIsPrimary = true;
    });
    if (rc != SQLITE_OK)
        return Fail(db, rc, sqlite3_errmsg(db));
    if (!columns.empty() && columns != kColumns) {
        return Fail(db, SQLITE_FORMAT,
                    "its prefs table has the columns (" + Joined(columns) + ") instead of (" +
                        Joined(kColumns) + ")");
    }
    if (!columns.empty() && !keyIsPrimary)
        return Fail(db, SQLITE_FORMAT, "the key column of its prefs table is not the primary key");

    // WAL with synchronous=NORMAL: a commit is one append to the log without a flush to
    // the disk. A killed process loses nothing that was committed; a power cut may lose
    // the last commits but never tears one, and every write stays well under a millisecond.
    std::string mode;
    rc = Query(db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = Text(s, 0); });
    if (rc != SQLITE_OK)
        return Fail(db, rc, sqlite3_errmsg(db));
    if (mode != "wal")
        Log::Warning("Preference database {}: journal mode is {}, not wal", path, mode);
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return Fail(db, rc, sqlite3_errmsg(db));

    Attempt ok;
    ok.db = db;
    return ok;
}

std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// A free name `<path>.corrupt-<stamp>`, with a counter when that is taken (two damaged
// files within one second must not overwrite each other).
std::string AsideName(const std::string& path) {
    const std::string base = path + ".corrupt-" + Timestamp();
    std::string name = base;
    for (int n = 2; Exists(name) || Exists(name + "-wal") || Exists(name + "-shm"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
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

}  // namespace

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    Attempt a = TryOpen(path);
    if (a.verdict == Verdict::Damaged) {
        const std::string target = AsideName(path);
        std::string error;
        if (!MoveAside(path, target, error)) {
            Log::Error("The preference database {} is damaged ({}) and {}; it is left as it is",
                       path, a.reason, error);
            return nullptr;
        }
        Log::Error(
            "The preference database {} is damaged ({}); moved it aside to {} and started "
            "with fresh preferences",
            path, a.reason, target);
        a = TryOpen(path);
    }
    if (a.verdict != Verdict::Ok) {
        Log::Error("Could not open the preference database {}: {}", path, a.reason);
        return nullptr;
    }
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(a.db, path));
    if (!store->Prepare())
        return nullptr;
    return store;
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    for (sqlite3_stmt* s : {select_, exists_, upsert_, delete_, deleteAll_, selectAll_})
        sqlite3_finalize(s);
    sqlite3_close_v2(db_);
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

// The value of a row whose columns start at `first` (type, ival, fval, sval), or nullopt
// after a warning when the row names a type this build does not know.
std::optional<PrefValue> RowValue(sqlite3_stmt* stmt, int first, std::string_view key) {
    const int type = sqlite3_column_int(stmt, first);
    switch (type) {
        case static_cast<int>(PrefType::Int):
            return PrefValue(static_cast<std::int32_t>(sqlite3_column_int(stmt, first + 1)));
        case static_cast<int>(PrefType::Float):
            return PrefValue(static_cast<float>(sqlite3_column_double(stmt, first + 2)));
        case static_cast<int>(PrefType::String):
            return PrefValue(Text(stmt, first + 3));
        default:
            Log::Warning("Preference \"{}\" has the unknown stored type {}; treated as missing",
                         key, type);
            return std::nullopt;
    }
}

}  // namespace

bool SqlitePrefsStore::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const {
    StmtReset reset{stmt};
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return true;
    Log::Error("Could not {} preference \"{}\" in {}: {}", what, key, path_, sqlite3_errmsg(db_));
    return false;
}

bool SqlitePrefsStore::HasKey(std::string_view key) const {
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
    StmtReset reset{select_};
    BindKey(select_, key);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW)
        return RowValue(select_, 0, key);
    if (rc != SQLITE_DONE)
        Log::Error("Could not read preference \"{}\" in {}: {}", key, path_, sqlite3_errmsg(db_));
    return std::nullopt;
}

void SqlitePrefsStore::Write(std::string_view key, PrefValue value) {
    BindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(TypeOf(value)));
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        sqlite3_bind_int(upsert_, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(upsert_, 4, static_cast<double>(*f));
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text64(upsert_, 5, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    Run(upsert_, "store", key);
}

void SqlitePrefsStore::DeleteKey(std::string_view key) {
    BindKey(delete_, key);
    Run(delete_, "delete", key);
}

void SqlitePrefsStore::DeleteAll() {
    Run(deleteAll_, "delete", "*");
}

void SqlitePrefsStore::ForEach(const std::function<void(const PrefEntry&)>& visit) const {
    // Rows are read in full before `visit` runs, so it may use the store freely.
    std::vector<PrefEntry> entries;
    {
        StmtReset reset{selectAll_};
        int rc;
        while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
            std::string key = Text(selectAll_, 0);
            if (std::optional<PrefValue> value = RowValue(selectAll_, 1, key))
                entries.push_back({std::move(key), std::move(*value)});
        }
        if (rc != SQLITE_DONE)
            Log::Error("Could not list the preferences in {}: {}", path_, sqlite3_errmsg(db_));
    }
    for (const PrefEntry& e : entries)
        visit(e);
}

}  // namespace engine
