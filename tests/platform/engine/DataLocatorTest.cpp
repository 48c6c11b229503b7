// Finding the authored data: an installed prefix, a folder beside the binary, the source tree.

#include "platform/engine/DataLocator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using engine::DataLocator;
using engine::DataPlace;

// Gives each test an empty folder laid out like an install prefix, with bin inside it.
class DataLocatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() /
                ("cubewell-locator-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(root_);
        fs::create_directories(root_ / "bin");
    }
    void TearDown() override { fs::remove_all(root_); }

    // A data folder with the planet list and the language file.
    static void MakeData(const fs::path& dir) {
        fs::create_directories(dir / "levels");
        std::ofstream(dir / "LangFile.xml") << "<Languages/>";
    }
    // Only a path: no binary is created there, so the candidates have to be worked out from the
    // path alone.
    std::string Exe() const { return (root_ / "bin" / "cubewell").string(); }

    fs::path root_;
};

TEST_F(DataLocatorTest, LooksBesideTheBinaryBeforeTheSourceTree) {
    const auto places = DataLocator::Candidates(Exe());
    ASSERT_GE(places.size(), 3u);
    // The prefix is the folder above bin, so root/bin/cubewell leads to root/share/cubewell/data.
    EXPECT_EQ(places[0].dir, (root_ / "share" / "cubewell" / "data").string());
    EXPECT_EQ(places[0].origin, "installed with the binary");
    EXPECT_EQ(places[1].dir, (root_ / "bin" / "data").string());
    EXPECT_EQ(places[2].dir, fs::weakly_canonical(CUBEWELL_DATA_DIR).string());
    // An unknown binary leaves out the places relative to it.
    EXPECT_EQ(DataLocator::Candidates("").front().origin, "the source tree");
}

TEST_F(DataLocatorTest, TakesTheFirstPlaceThatHoldsData) {
    const fs::path installed = root_ / "share" / "cubewell" / "data";
    const fs::path beside = root_ / "bin" / "data";
    // Worked out once, before any data folder is made. Find looks at the disk on each call, so the
    // same list gives different answers below.
    const auto places = DataLocator::Candidates(Exe());
    std::string error;

    // Only the source tree: a developer build.
    auto found = DataLocator::Find(places, &error);
    ASSERT_TRUE(found) << error;
    EXPECT_EQ(found->origin, "the source tree");

    // Data is added from the lower rank to the higher, so each new folder has to win over one that
    // was already valid.
    MakeData(beside);
    found = DataLocator::Find(places, &error);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dir, beside.string());

    MakeData(installed);
    found = DataLocator::Find(places, &error);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->dir, installed.string());
}

TEST_F(DataLocatorTest, AFolderNeedsLevelsAndTheLanguageFile) {
    const fs::path dir = root_ / "data";
    // A folder that does not exist is a plain no, not an error.
    EXPECT_FALSE(DataLocator::HoldsData(dir.string()));
    fs::create_directories(dir / "levels");
    EXPECT_FALSE(DataLocator::HoldsData(dir.string()));
    std::ofstream(dir / "LangFile.xml") << "<Languages/>";
    EXPECT_TRUE(DataLocator::HoldsData(dir.string()));
    // A file where the planet list belongs is no data folder.
    fs::remove_all(dir / "levels");
    // The language file is still there, so this result depends on levels alone: a matching name is
    // not enough, it must be a directory.
    std::ofstream(dir / "levels") << "";
    EXPECT_FALSE(DataLocator::HoldsData(dir.string()));
}

TEST_F(DataLocatorTest, NamesEveryPlaceSearchedWhenNoneHoldsData) {
    // Neither folder is created, so the search runs through the whole list.
    const std::vector<DataPlace> places = {{(root_ / "a").string(), "installed with the binary"},
                                           {(root_ / "b").string(), "the source tree"}};
    std::string error;
    EXPECT_FALSE(DataLocator::Find(places, &error));
    EXPECT_NE(error.find((root_ / "a").string() + " (installed with the binary)"),
              std::string::npos)
        << error;
    EXPECT_NE(error.find((root_ / "b").string() + " (the source tree)"), std::string::npos);
    EXPECT_NE(error.find("--game-data"), std::string::npos);
}

TEST_F(DataLocatorTest, KnowsWhereTheRunningBinaryIs) {
    const std::string self = DataLocator::ExecutablePath(nullptr);
    ASSERT_FALSE(self.empty());
    EXPECT_TRUE(fs::path(self).is_absolute());
    // Compares the files themselves rather than the path text, so symbolic links in either path do
    // not matter.
    EXPECT_TRUE(fs::equivalent(self, "/proc/self/exe"));
}

}  // namespace
