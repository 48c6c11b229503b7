#pragma once
// Finding the folder of authored data (levels, figures, skins, texts, sounds) for this run: the
// folder given on the command line, else the one installed with the binary, else the source
// tree's data/ of a developer build. An installed game thereby runs without its source tree,
// and moving the whole install prefix keeps it working.

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DataPlace {
    std::string dir;
    std::string origin;  // for the log: "--game-data", "installed with the binary", ...
};

class DataLocator {
  public:
    // Where to look, in order, for a binary at `executable` (an absolute path; empty when it
    // is unknown, which leaves out the places relative to it):
    //   <bindir>/<relative install data dir>   a prefix laid out by `cmake --install`
    //   <bindir>/data                         an unpacked folder with the data beside the binary
    //   the source tree's data/               a developer build run from its build folder
    //   the configured prefix's data dir      the binary copied away from its prefix
    // A place that repeats an earlier one is left out.
    static std::vector<DataPlace> Candidates(const std::string& executable);

    // True when `dir` looks like a data folder: it holds the planet list and the language
    // file. Whether every file in it is sound is for the loaders to say.
    static bool HoldsData(const std::string& dir);

    // The first place that holds data; std::nullopt with `error` naming every place searched.
    static std::optional<DataPlace> Find(const std::vector<DataPlace>& places, std::string* error);

    // Absolute path of the running binary (from the kernel, else argv[0]); empty if unknown.
    static std::string ExecutablePath(const char* argv0);
};

}  // namespace engine
