#pragma once
// Where the game keeps the player's data, and making folders for it.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class DataPaths {
  public:
    // $XDG_DATA_HOME/cubewell when that is an absolute path, else ~/.local/share/cubewell.
    static std::string DefaultDataDir();
    // Makes `path` and its missing parents. Returns false, after logging an error naming
    // the path and the reason, when it cannot be made or is not a folder.
    static bool EnsureDirectory(const std::string& path);

    // A free name `<path>.corrupt-<YYYYMMDD-HHMMSS>` (local time) for keeping a damaged file
    // aside, with a counter when that is taken, also by a file with one of `suffixes` (two
    // damaged files within one second must not overwrite each other).
    static std::string AsideName(const std::string& path,
                                 std::initializer_list<const char*> suffixes = {});
    // A free name `<prefix><YYYYMMDD-HHMMSS><ending>` (local time), with a counter before the
    // ending ("-2", "-3") when that is taken, also by a file with one of `suffixes`.
    static std::string StampedName(const std::string& prefix, std::string_view ending = {},
                                   std::initializer_list<const char*> suffixes = {});

    // The data folder of this run (set once at start-up; the default folder until then).
    static void SetCurrent(const std::string& dir) { current_ = dir; }
    static std::string Current() { return current_.empty() ? DefaultDataDir() : current_; }

  private:
    static inline std::string current_;
};

}  // namespace engine
