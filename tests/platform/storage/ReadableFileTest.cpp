#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/storage/ReadableFile.h"
#include "platform/storage/TempDir.h"

using engine::FileKind;
using engine::ReadableFile;
namespace fs = std::filesystem;

// Whatever stands where a file is expected is refused before it is read, with what it is: a
// FIFO without a writer must not block (this test would hang), /dev/zero and a sparse file far
// beyond the cap must not be read into memory.
TEST(ReadableFile, RefusesWhatIsNotAPlainFileOfItsSizeUnread) {
    TempDir dir;
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        FileKind kind;
        const char* reason;
        bool missing;
    };
    const Case cases[] = {
        {"fifo", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         FileKind::Language, "a FIFO, not a regular file", false},
        {"zero", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }, FileKind::Sound,
         "a character device, not a regular file", false},
        {"folder", [](const std::string& p) { fs::create_directory(p); }, FileKind::InputScript,
         "a folder, not a regular file", false},
        {"sparse",
         [](const std::string& p) {
             std::ofstream(p).put('x');
             fs::resize_file(p, 4ull << 30);
         },
         FileKind::Authored, "4096 MB, larger than the 8 MB an authored data file may be", false},
        {"missing", [](const std::string&) {}, FileKind::Leaderboards, "missing", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.name);
        c.make(path);
        std::string bytes = "left over", error;
        bool missing = !c.missing;
        EXPECT_FALSE(ReadableFile::ReadAll(path, c.kind, bytes, &error, &missing));
        EXPECT_EQ(error, c.reason);
        EXPECT_EQ(missing, c.missing);
        // The check without opening sees the same, and no size fault in a regular file.
        const bool sparse = std::string(c.name) == "sparse";
        error.clear();
        EXPECT_EQ(ReadableFile::IsRegular(path, &error), sparse);
        EXPECT_EQ(error, sparse ? "" : c.reason);
    }
}

TEST(ReadableFile, ReadsAWholeFileOrItsHead) {
    TempDir dir;
    const std::string path = dir.File("a.json");
    const std::string text(100000, 'j');
    std::ofstream(path, std::ios::binary) << text;
    std::string bytes, error;
    ASSERT_TRUE(ReadableFile::ReadAll(path, FileKind::Authored, bytes, &error)) << error;
    EXPECT_EQ(bytes, text);

    std::optional<ReadableFile> file = ReadableFile::Open(path, FileKind::Sound, &error);
    ASSERT_TRUE(file) << error;
    EXPECT_EQ(file->size(), text.size());
    ASSERT_TRUE(file->Read(bytes, &error, 10));
    EXPECT_EQ(bytes, text.substr(0, 10));

    // A file grown past its cap after the check is not read on without end.
    const std::string grown = dir.File("grown.json");
    std::ofstream(grown, std::ios::binary) << "{}";
    file = ReadableFile::Open(grown, FileKind::Leaderboards, &error);
    ASSERT_TRUE(file);
    fs::resize_file(grown, ReadableFile::MaxBytes(FileKind::Leaderboards) + 1);
    EXPECT_FALSE(file->Read(bytes, &error));
    EXPECT_EQ(error, "grew past the 4 MB the leaderboard file may be while it was read");
    EXPECT_TRUE(bytes.empty());
}
