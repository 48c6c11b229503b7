// The whole preference database file as the player's folder may hold it: any bytes at all, with
// or without a write-ahead log beside it. A tool's read changes nothing in the folder; the
// game's open always gives a store (the file as it is, with a rebuilt index, or a fresh one with
// the damaged file moved aside), whose values read as values or defaults, never garbage, and
// whose writes are kept.
//
// Input: the database file, optionally followed by the line "--wal--" and the log's bytes.

#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "FuzzTarget.h"
#include "core/PrefKeys.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "platform/text/Json.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogMark = "\n--wal--\n";

// A folder of this process for the database, removed at exit.
struct Folder {
    std::string path;
    Folder() {
        const fs::path base =
            fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = (base / "cubewell-fuzz-file-XXXXXX").string();
        if (!mkdtemp(path.data()))
            std::abort();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

void Write(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> Listing(const std::string& dir) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(dir)) {
        std::ifstream in(e.path(), std::ios::binary);
        files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                               std::istreambuf_iterator<char>()};
    }
    return files;
}

// Every key read as every type, the game's own readers and the dump: values or defaults.
void ReadEverything(engine::PrefsStore& store) {
    for (const engine::PrefEntry& e : store.All()) {
        FUZZ_CHECK(store.HasKey(e.key));
        const auto asInt = store.GetInt(e.key);
        const auto asFloat = store.GetFloat(e.key);
        const auto asString = store.GetString(e.key);
        FUZZ_CHECK(int(asInt.has_value()) + int(asFloat.has_value()) + int(asString.has_value()) ==
                   1);
        engine::Prefs::Describe(e.value);
    }
    FUZZ_CHECK(engine::ParseJson(engine::Prefs::DumpJson(store)).has_value());
}

}  // namespace

CUBEWELL_FUZZ_TARGET(PrefsFile) {
    static const Folder folder;
    for (const auto& e : fs::directory_iterator(folder.path))
        fs::remove_all(e.path());
    const std::string path = folder.path + "/" + engine::SqlitePrefsStore::kFileName;
    const std::size_t mark = data.find(kLogMark);
    Write(path, data.substr(0, mark));
    if (mark != std::string_view::npos)
        Write(path + "-wal", data.substr(mark + kLogMark.size()));

    // A tool's read: nothing in the folder changes, whatever the file is.
    const std::map<std::string, std::string> before = Listing(folder.path);
    {
        std::string error;
        std::unique_ptr<engine::SqlitePrefsStore> view =
            engine::SqlitePrefsStore::OpenReadOnly(path, &error);
        FUZZ_CHECK(view != nullptr || !error.empty());
        if (view)
            ReadEverything(*view);
    }
    FUZZ_CHECK(Listing(folder.path) == before);

    // The game's open: a store it can play on, whose writes are kept.
    {
        std::unique_ptr<engine::SqlitePrefsStore> store = engine::SqlitePrefsStore::Open(path);
        FUZZ_CHECK(store != nullptr);
        FUZZ_CHECK(!store->readOnly());
        ReadEverything(*store);
        engine::Prefs::SetStore(std::move(store));
        const float money = game::PrefKeys::Money.Get();
        FUZZ_CHECK(std::isfinite(money) && money >= 0.0f);
        FUZZ_CHECK(engine::Prefs::Commit({{"FuzzProbe", 42}, {"Money", 5.0f}}));
        engine::Prefs::SetStore(nullptr);
    }
    std::unique_ptr<engine::SqlitePrefsStore> reopened = engine::SqlitePrefsStore::Open(path);
    FUZZ_CHECK(reopened != nullptr);
    FUZZ_CHECK(reopened->GetInt("FuzzProbe") == 42);
    FUZZ_CHECK(reopened->GetFloat("Money") == 5.0f);
}
