/*
 * Finds the folder the player's data lives in, makes folders, and picks names that no file uses
 * yet. Outside the browser the default folder comes from the environment, then from the user
 * database, and at last is one relative to the working directory. The name functions look at the
 * disk but create nothing, so a caller has to create its file before it asks again, or it can get
 * the same name twice.
 */
#include "platform/storage/DataPaths.h"

#include <pwd.h>
#include <unistd.h>

#ifdef CUBEWELL_BROWSER
#include "platform/storage/BrowserStorage.h"
#endif

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// The reset sets an empty path, which makes Current() fall back to DefaultDataDir().
const GlobalState kCurrent(GlobalScope::Process, [] { DataPaths::SetCurrent({}); });

std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    // No HOME (some service launchers): ask the user database.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return pw->pw_dir;
    return {};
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
    // The link itself is examined, not its target, so a dangling symlink also counts as a taken
    // name.
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string DataPaths::AsideName(const std::string& path,
                                 std::initializer_list<const char*> suffixes) {
    return StampedName(path + ".corrupt-", {}, suffixes);
}

std::string DataPaths::StampedName(const std::string& prefix, std::string_view ending,
                                   std::initializer_list<const char*> suffixes) {
    const std::string base = prefix + Timestamp();
    auto taken = [&](const std::string& name) {
        if (Exists(name))
            return true;
        for (const char* suffix : suffixes)
            if (Exists(name + suffix))
                return true;
        return false;
    };
    std::string name = base + std::string(ending);
    // The time is read once, so with prefix "shot-" and ending ".png" the tries are
    // shot-20250102-030405.png, then shot-20250102-030405-2.png, then the same with -3.
    for (int n = 2; taken(name); ++n)
        name = base + "-" + std::to_string(n) + std::string(ending);
    return name;
}

std::string DataPaths::DefaultDataDir() {
#ifdef CUBEWELL_BROWSER
    // The page's folder that IndexedDB keeps.
    return BrowserStorage::kFolder;
#endif
    // The base directory rules ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/')
        return std::string(xdg) + "/cubewell";
    const std::string home = HomeDir();
    if (home.empty()) {
        Log::Warning("Neither XDG_DATA_HOME nor HOME is set; keeping data in ./cubewell-data");
        return "cubewell-data";
    }
    return home + "/.local/share/cubewell";
}

bool DataPaths::EnsureDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.empty()) {
        Log::Error("Cannot make a folder with an empty path");
        return false;
    }
    fs::create_directories(path, ec);
    // create_directories returns false for a folder that is already there, so its result is
    // ignored and is_directory decides.
    if (!ec && fs::is_directory(path, ec))
        return true;
    Log::Error("Could not make the folder {}: {}", path,
               ec ? ec.message() : std::string("a file of that name is in the way"));
    return false;
}

}  // namespace engine
