/*
 * Builds an ordered list of possible data folders from the binary's path and build settings, then
 * picks the first whose contents look right. ExecutablePath supplies the path Candidates expects,
 * and Candidates the list Find walks; the order of that list is the order of preference. File
 * system errors go into error codes, so an unreadable place is passed over.
 */
#include "platform/engine/DataLocator.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Set by the build: the data folder relative to the binary in an installed prefix, and the
// absolute one of the prefix the build was configured for.
#ifndef CUBEWELL_INSTALL_DATA_RELATIVE
#define CUBEWELL_INSTALL_DATA_RELATIVE "../share/cubewell/data"
#endif
#ifndef CUBEWELL_INSTALL_DATA_DIR
#define CUBEWELL_INSTALL_DATA_DIR ""
#endif

// Resolves links and dots in the part of the path that exists and tidies the rest, so a missing
// folder still gets a full spelling. For example, /opt/x/bin/../share becomes /opt/x/share when
// bin is a plain folder.
std::string Normal(const fs::path& path) {
    std::error_code ec;
    fs::path out = fs::weakly_canonical(path, ec);
    return (ec ? path.lexically_normal() : out).string();
}

}  // namespace

std::vector<DataPlace> DataLocator::Candidates(const std::string& executable) {
    std::vector<DataPlace> places;
    auto add = [&](const fs::path& dir, const char* origin) {
        if (dir.empty())
            return;
        std::string normal = Normal(dir);
        // Compared after normalising, so two spellings of one folder count once and the earlier
        // origin is kept.
        bool seen = std::any_of(places.begin(), places.end(),
                                [&](const DataPlace& p) { return p.dir == normal; });
        if (!seen)
            places.push_back({normal, origin});
    };
    if (!executable.empty()) {
        const fs::path bindir = fs::path(executable).parent_path();
        add(bindir / CUBEWELL_INSTALL_DATA_RELATIVE, "installed with the binary");
        add(bindir / "data", "next to the binary");
    }
    add(CUBEWELL_DATA_DIR, "the source tree");
    add(CUBEWELL_INSTALL_DATA_DIR, "the install prefix");
    return places;
}

bool DataLocator::HoldsData(const std::string& dir) {
    std::error_code ec;
    const fs::path root(dir);
    return fs::is_directory(root / "levels", ec) && fs::is_regular_file(root / "LangFile.xml", ec);
}

std::optional<DataPlace> DataLocator::Find(const std::vector<DataPlace>& places,
                                           std::string* error) {
    for (const DataPlace& place : places)
        if (HoldsData(place.dir))
            return place;
    // Written only on failure; a successful search leaves the caller's string as it was.
    if (error) {
        std::string searched;
        for (const DataPlace& place : places)
            searched += "\n  " + place.dir + " (" + place.origin + ")";
        *error = "the game's data (levels/ and LangFile.xml) was not found; searched:" +
                 (searched.empty() ? std::string("\n  nowhere") : searched) +
                 "\nreinstall the game or give the data folder with --game-data DIR";
    }
    return std::nullopt;
}

std::string DataLocator::ExecutablePath(const char* argv0) {
    std::error_code ec;
    // The kernel's link names the real file even when the program was started through a symbolic
    // link or found on PATH.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && self.is_absolute())
        return self.string();
    // Without /proc, argv[0] tells where the binary is when it was started by a path.
    if (argv0 && std::string_view(argv0).find('/') != std::string_view::npos) {
        fs::path path = fs::absolute(argv0, ec);
        if (!ec)
            return Normal(path);
    }
    // A bare command name was looked up on PATH; joining it to the working directory would give a
    // wrong folder, so the path counts as unknown.
    return {};
}

}  // namespace engine
