#pragma once
// The preference store on one SQLite file. Every write is its own transaction in WAL
// mode, and Commit makes one of many writes, so a killed process or a power cut never leaves a
// torn value or half a purchase, and a write that returned true is still there after the
// process is killed.
//
// A write that fails (full disk, read-only file or folder, a lock another program holds, a
// database that refuses it) is kept in memory for the run: later reads see it, the setter
// returns false, SaveHealth is told why, and the kept changes are stored in one transaction
// as soon as a retry succeeds. Retries come with later writes, at most once per retry
// interval so a held lock cannot stall every frame, and from SaveHealth::Retry.

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/PrefsStore.h"
#include "platform/storage/SaveHealth.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
  public:
    // The file name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";
    // Time between two attempts to store kept changes while storing fails.
    static constexpr double kRetryIntervalSeconds = 2.0;

    // Why Open found no usable database (for the store that stands in for it).
    struct OpenFailure {
        SaveFault fault = SaveFault::Unavailable;
        std::string detail;
    };

    // Opens the database at `path`, creating it when missing. A database that is damaged
    // (not a database, failing its check, or holding a prefs table of another shape) is
    // moved aside to `<path>.corrupt-<YYYYMMDD-HHMMSS>` with its -wal and -shm files, an
    // error names both paths, and a fresh database is made in its place. A database that can
    // be read but not written (read-only file or folder, no room for its log) is opened for
    // reading: the stored progress is there, and every change is kept for the run and
    // reported as unsaved. Returns null, after logging an error and filling `failure`, when
    // no database can be read or made there.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path,
                                                  OpenFailure* failure = nullptr);
    // Opens an existing database only to read it, as a tool looking at a player's data must:
    // nothing is created, moved aside or written, damaged files included. Returns null with
    // the reason in `error` when it is missing, damaged or cannot be read.
    static std::unique_ptr<SqlitePrefsStore> OpenReadOnly(const std::string& path,
                                                          std::string* error);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const std::string& path() const { return path_; }
    // True while the file is open for reading only.
    bool readOnly() const { return mode_ != Mode::ReadWrite; }
    // Why changes are not being stored, or None.
    SaveFault fault() const { return fault_; }
    // Tests shorten it to 0 (every write retries).
    void SetRetryInterval(double seconds) { retryInterval_ = seconds; }

    bool HasKey(std::string_view key) const override;
    bool DeleteKey(std::string_view key) override;
    bool DeleteAll() override;
    bool Commit(const std::vector<PrefChange>& changes) override;
    void ForEach(const std::function<void(const PrefEntry&)>& visit) const override;
    bool Flush() override;
    std::size_t unsavedChanges() const override;

  protected:
    std::optional<PrefValue> Read(std::string_view key) const override;
    bool Write(std::string_view key, PrefValue value) override;

  private:
    // ReadOnly: opened for reading because writing failed; changes are kept and it tries to
    // open for writing again. Inspect: a tool's view, which never writes anything.
    enum class Mode { ReadWrite, ReadOnly, Inspect };
    // How long a write waits for a lock another program holds.
    static constexpr int kBusyMilliseconds = 50;
    SqlitePrefsStore(sqlite3* db, std::string path, Mode mode);
    bool Prepare();
    void Finalize();
    // Steps a statement that returns no rows, then resets it; returns the SQLite result code.
    int Run(sqlite3_stmt* stmt) const;
    int Upsert(std::string_view key, const PrefValue& value);
    int Remove(std::string_view key);

    bool unsaved() const { return deleteAllKept_ || !kept_.empty(); }
    // A change that could not be stored: keeps it (nullopt: the key was deleted).
    void Keep(std::string_view key, std::optional<PrefValue> value);
    // Notes a failed attempt; `rc` is the SQLite result code.
    void Failing(int rc, std::string_view what);
    // Retries when the interval since the last attempt has passed; true when all is stored.
    bool RetryIfDue();
    // A store opened for reading tries to open the file for writing.
    bool Reconnect();

    sqlite3* db_ = nullptr;
    std::string path_;
    Mode mode_ = Mode::ReadWrite;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;

    // Changes of this run not yet stored, newest per key; nullopt marks a deletion. With
    // deleteAllKept_, every stored key counts as deleted first.
    std::map<std::string, std::optional<PrefValue>, std::less<>> kept_;
    bool deleteAllKept_ = false;
    SaveFault fault_ = SaveFault::None;
    std::string faultDetail_;
    double retryInterval_ = kRetryIntervalSeconds;
    std::chrono::steady_clock::time_point lastAttempt_{};
};

}  // namespace engine
