#pragma once
// Where the game keeps the player's data, and making folders for it.

#include <string>

namespace engine {

class DataPaths {
  public:
    // $XDG_DATA_HOME/cubewell when that is an absolute path, else ~/.local/share/cubewell.
    static std::string DefaultDataDir();
    // Makes `path` and its missing parents. Returns false, after logging an error naming
    // the path and the reason, when it cannot be made or is not a folder.
    static bool EnsureDirectory(const std::string& path);

    // The data folder of this run (set once at start-up; the default folder until then).
    static void SetCurrent(const std::string& dir) { current_ = dir; }
    static std::string Current() { return current_.empty() ? DefaultDataDir() : current_; }

  private:
    static inline std::string current_;
};

}  // namespace engine
