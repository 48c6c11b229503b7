#pragma once
// A file the game reads, checked before a byte of it is read: it must be a regular file (a
// folder reads as nothing; a device such as /dev/zero, a FIFO or a socket may never end or may
// block start-up for ever) no larger than the largest file its kind can honestly be (a sparse
// file of 4 GB would otherwise be read whole into memory). Every reader of a file goes through
// here, so the check and its messages exist once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The kinds of file the game reads, each with its size cap (see ReadableFile::MaxBytes).
enum class FileKind {
    Authored,      // the authored JSON data: levels, figures, skins, boosts, tutorials
    Language,      // the language file
    Sound,         // a WAV sound or music file
    Font,          // a TrueType font
    Leaderboards,  // the local leaderboards the game writes
    Replay,        // a recorded run
    InputScript,   // an input script
};

class ReadableFile {
  public:
    // The largest file of a kind that is read; a larger one is refused unread.
    static std::uintmax_t MaxBytes(FileKind kind);
    // "an authored data file", "a sound file", ... for messages.
    static const char* KindName(FileKind kind);

    // Opens `path` without blocking (a FIFO with no writer must not hang) and checks it. On a
    // refusal returns nothing and says why in `error`, without the path, which the caller
    // names after a colon: "a FIFO, not a regular file", "4096 MB, larger than the 8 MB an
    // authored data file may be", "missing", "cannot be opened: Permission denied". `missing`
    // is set when there is no file at all, which some readers take as "nothing stored yet".
    static std::optional<ReadableFile> Open(const std::filesystem::path& path, FileKind kind,
                                            std::string* error, bool* missing = nullptr);

    // Checks without opening it that `path` names a regular file (so a FIFO is not opened, and
    // a caller that opens the file by other means, as a database does, may check first). False
    // with the reason as Open gives it otherwise; `missing` as for Open.
    static bool IsRegular(const std::filesystem::path& path, std::string* error,
                          bool* missing = nullptr);

    // Opens, checks and reads the whole file at `path` in one call (see Open and Read).
    static bool ReadAll(const std::filesystem::path& path, FileKind kind, std::string& bytes,
                        std::string* error, bool* missing = nullptr);

    // Reads the whole file into `bytes` (true), or at most its first `limit` bytes. False with
    // the reason when a read fails or the file grew past its cap while it was read.
    bool Read(std::string& bytes, std::string* error,
              std::uintmax_t limit = static_cast<std::uintmax_t>(-1));

    // The size the file had when it was opened.
    std::uintmax_t size() const { return size_; }

    ReadableFile(ReadableFile&& other) noexcept;
    ReadableFile& operator=(ReadableFile&& other) noexcept;
    ReadableFile(const ReadableFile&) = delete;
    ReadableFile& operator=(const ReadableFile&) = delete;
    ~ReadableFile();

  private:
    ReadableFile(int fd, FileKind kind, std::uintmax_t size) : fd_(fd), kind_(kind), size_(size) {}
    int fd_ = -1;
    FileKind kind_ = FileKind::Authored;
    std::uintmax_t size_ = 0;
};

}  // namespace engine
