/*
 * Checks which data folder is chosen from the environment, and how folders are made on disk. A
 * scoped guard fixes HOME and XDG_DATA_HOME around each case, so the result does not depend on who
 * runs the test. Folders are made inside a temporary one, with the log captured to count the
 * errors.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/TempDir.h"

using engine::DataPaths;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// Sets or unsets an environment variable for the scope, restoring it afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change below, since setenv may invalidate the pointer getenv gave.
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    // Empty means the variable was not set, which differs from set to an empty text.
    std::optional<std::string> old_;
};

}  // namespace

TEST(DataPaths, DefaultDataDirFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/cubewell"},
        {nullptr, "/home/p/.local/share/cubewell"},
        {"", "/home/p/.local/share/cubewell"},
        {"relative/dir", "/home/p/.local/share/cubewell"},  // must be absolute to count
    };
    ScopedEnv home("HOME", "/home/p");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataPaths::DefaultDataDir(), c.expected);
    }
}

TEST(DataPaths, EnsureDirectoryMakesParentsAndReportsFailure) {
    TempDir dir;
    EXPECT_TRUE(DataPaths::EnsureDirectory(dir.File("a/b/c")));
    EXPECT_TRUE(DataPaths::EnsureDirectory(dir.File("a/b/c")));  // already there

    std::ofstream(dir.File("file")) << "x";
    LogCapture cap;
    EXPECT_FALSE(DataPaths::EnsureDirectory(dir.File("file")));
    // A plain file stands where the parent should be. This path begins with the other one, so both
    // errors match the text counted below.
    EXPECT_FALSE(DataPaths::EnsureDirectory(dir.File("file/sub")));
    EXPECT_EQ(cap.Count(LogLevel::Error, "Could not make the folder " + dir.File("file")), 2);
}
