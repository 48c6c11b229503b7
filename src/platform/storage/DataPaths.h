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
};

}  // namespace engine
