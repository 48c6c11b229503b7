// Preference rows of every shape a damaged or hand-edited store can hold: keys of any bytes, a
// type column of any value, and each value column holding an integer, a real, a text, a blob
// or nothing. Every read of every key as every type, the game's own key readers and the dump
// must give a value or a default, never garbage; a refused row is one that reads as missing.
//
// Input: rows of `key 0x00 field field field field` for the columns type, ival, fval, sval,
// where a field is 'i' + 8 bytes (an integer), 'r' + 8 bytes (a real), 't' or 'b' + a length
// byte + that many bytes (a text or a blob), or any other byte (nothing).

#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>

#include "FuzzTarget.h"
#include "core/PrefKeys.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/text/Json.h"

namespace {

// A folder of this process for the database, removed at exit.
struct Folder {
    std::string path;
    Folder() {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        path = (base / "cubewell-fuzz-XXXXXX").string();
        if (!mkdtemp(path.data()))
            std::abort();
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

struct Reader {
    std::string_view data;
    std::size_t at = 0;
    bool done() const { return at >= data.size(); }
    std::optional<std::string_view> Take(std::size_t n) {
        if (data.size() - at < n)
            return std::nullopt;
        std::string_view out = data.substr(at, n);
        at += n;
        return out;
    }
    // Binds one field to parameter `index`; false when the input ends inside it.
    bool Bind(sqlite3_stmt* stmt, int index) {
        std::optional<std::string_view> tag = Take(1);
        if (!tag)
            return false;
        if ((*tag)[0] == 'i' || (*tag)[0] == 'r') {
            std::optional<std::string_view> raw = Take(8);
            if (!raw)
                return false;
            if ((*tag)[0] == 'i') {
                sqlite3_int64 v;
                std::memcpy(&v, raw->data(), 8);
                sqlite3_bind_int64(stmt, index, v);
            } else {
                double v;
                std::memcpy(&v, raw->data(), 8);
                sqlite3_bind_double(stmt, index, v);
            }
        } else if ((*tag)[0] == 't' || (*tag)[0] == 'b') {
            std::optional<std::string_view> size = Take(1);
            std::optional<std::string_view> bytes =
                size ? Take(static_cast<unsigned char>((*size)[0])) : std::nullopt;
            if (!bytes)
                return false;
            if ((*tag)[0] == 't')
                sqlite3_bind_text(stmt, index, bytes->data(), static_cast<int>(bytes->size()),
                                  SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(stmt, index, bytes->data(), static_cast<int>(bytes->size()),
                                  SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_null(stmt, index);
        }
        return true;
    }
};

}  // namespace

CUBEWELL_FUZZ_TARGET(PrefsRows) {
    static const Folder folder;
    const std::string path = folder.path + "/prefs.sqlite";
    for (const char* suffix : {"", "-wal", "-shm"})
        std::filesystem::remove(path + suffix);

    std::vector<std::string> keys;
    {
        sqlite3* db = nullptr;
        FUZZ_CHECK(sqlite3_open(path.c_str(), &db) == SQLITE_OK);
        FUZZ_CHECK(sqlite3_exec(db,
                                "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;"
                                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER "
                                "NOT NULL, ival INTEGER, fval REAL, sval TEXT)",
                                nullptr, nullptr, nullptr) == SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3, ?4, ?5)", -1,
                           &insert, nullptr);
        Reader in{data};
        while (!in.done() && keys.size() < 64) {
            const std::size_t end = data.find('\0', in.at);
            if (end == std::string_view::npos || end - in.at > 64)
                break;
            const std::string key(data.substr(in.at, end - in.at));
            in.at = end + 1;
            sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            bool whole = true;
            for (int column = 2; column <= 5 && whole; ++column)
                whole = in.Bind(insert, column);
            if (!whole)
                break;
            // A NULL type breaks the NOT NULL rule and is refused, as the database would.
            if (sqlite3_step(insert) == SQLITE_DONE)
                keys.push_back(key);
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    auto store = engine::SqlitePrefsStore::Open(path);
    FUZZ_CHECK(store != nullptr);
    engine::Prefs::SetStore(std::move(store));
    for (const std::string& key : keys) {
        FUZZ_CHECK(engine::Prefs::HasKey(key));
        const std::optional<engine::PrefValue> value = engine::Prefs::GetValue(key);
        const auto asInt = engine::Prefs::GetInt(key);
        const auto asFloat = engine::Prefs::GetFloat(key);
        const auto asString = engine::Prefs::GetString(key);
        // A value reads as exactly one type; a refused row as none.
        FUZZ_CHECK(int(asInt.has_value()) + int(asFloat.has_value()) + int(asString.has_value()) ==
                   int(value.has_value()));
        if (value)
            engine::Prefs::Describe(*value);
    }
    const float money = game::PrefKeys::Money.Get();
    FUZZ_CHECK(std::isfinite(money) && money >= 0.0f);
    // Every key reads as a value of its own type, whatever the row held.
    for (const game::PrefKeyInfo& info : game::PrefKeys::Table()) {
        const std::string key = info.perLevel
                                    ? std::string(info.prefix) + "Earth2" + std::string(info.suffix)
                                    : std::string(info.key);
        FUZZ_CHECK(engine::TypeOf(info.read(key)) == info.type);
    }
    FUZZ_CHECK(engine::ParseJson(engine::Prefs::DumpJson()).has_value());
    // What the game writes over an odd row reads back as written.
    if (!keys.empty()) {
        FUZZ_CHECK(engine::Prefs::SetInt(keys.front(), 42));
        FUZZ_CHECK(engine::Prefs::GetInt(keys.front()) == 42);
    }
    engine::Prefs::SetStore(nullptr);
}
