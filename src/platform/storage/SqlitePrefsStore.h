#pragma once
// The preference store on one SQLite file. Every write is its own transaction in WAL
// mode, so a killed process or a power cut never leaves a torn value, and a write that
// returned is still there after the process is killed.

#include <memory>
#include <string>

#include "platform/storage/PrefsStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore final : public PrefsStore {
  public:
    // The file name inside the data folder.
    static constexpr const char* kFileName = "prefs.sqlite";

    // Opens the database at `path`, creating it when missing. A database that is damaged
    // (not a database, failing its check, or holding a prefs table of another shape) is
    // moved aside to `<path>.corrupt-<YYYYMMDD-HHMMSS>` with its -wal and -shm files, an
    // error names both paths, and a fresh database is made in its place. Returns null,
    // after logging an error, when no usable database can be opened or made there.
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);

    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    const std::string& path() const { return path_; }

    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void ForEach(const std::function<void(const PrefEntry&)>& visit) const override;

  protected:
    std::optional<PrefValue> Read(std::string_view key) const override;
    void Write(std::string_view key, PrefValue value) override;

  private:
    SqlitePrefsStore(sqlite3* db, std::string path);
    bool Prepare();
    // Steps a statement that returns no rows, then resets it; logs and returns false on error.
    bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
};

}  // namespace engine
