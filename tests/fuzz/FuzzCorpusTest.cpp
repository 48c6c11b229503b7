// Every fuzz target over its seed inputs and over the inputs fuzzing once found to break it
// (fuzz/regressions/<Name>/), so what was fixed stays fixed, in the release and the sanitizer
// runs of the suite alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "FuzzTarget.h"
#include "lang/AutoLang.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

// Ties the registered fuzz targets to folders on disk by name: a target reads the files in
// corpus/<name> and regressions/<name> below this root. One test checks that names and folders
// match in both directions; the other feeds each file's bytes to its target.
const fs::path kFuzzDir = CUBEWELL_FUZZ_DIR;

std::vector<fs::path> Inputs(const std::string& target) {
    std::vector<fs::path> files;
    for (const char* kind : {"corpus", "regressions"}) {
        // A missing folder sets ec and yields an empty range, so a target without regressions adds
        // no files.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(kFuzzDir / kind / target, ec))
            if (e.is_regular_file())
                files.push_back(e.path());
    }
    // Directory order is unspecified; sorting keeps the run order repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FuzzCorpus, EveryTargetHasSeedsAndEverySeedFolderATarget) {
    std::set<std::string> targets;
    for (const fuzz::Target& t : fuzz::Targets())
        targets.insert(t.name);
    EXPECT_GE(targets.size(), 8u);
    for (const std::string& name : targets) {
        std::error_code ec;
        // is_empty returns false when it fails, so ec is tested after it to catch a missing folder
        // too.
        EXPECT_FALSE(fs::is_empty(kFuzzDir / "corpus" / name, ec) || ec)
            << "fuzz/corpus/" << name << " needs seed inputs";
    }
    // The reverse check: a misspelled folder would otherwise sit there with its inputs never run.
    for (const char* kind : {"corpus", "regressions"}) {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(kFuzzDir / kind, ec))
            EXPECT_TRUE(targets.count(e.path().filename().string()))
                << "fuzz/" << kind << "/" << e.path().filename().string() << " has no target";
    }
}

TEST(FuzzCorpus, SeedsAndRegressionsRunClean) {
    engine::Log::SetStderrEnabled(false);
    for (const fuzz::Target& t : fuzz::Targets()) {
        for (const fs::path& file : Inputs(t.name)) {
            SCOPED_TRACE(file.string());
            std::ifstream in(file, std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
            t.run(bytes);
        }
    }
    // Logging and preferences are process-wide, so they are reset for later tests.
    engine::Log::SetStderrEnabled(true);
    game::AutoLang::Unload();
    engine::Prefs::SetStore(nullptr);
}

}  // namespace
