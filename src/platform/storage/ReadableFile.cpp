#include "platform/storage/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace engine {
namespace {

constexpr std::uintmax_t kMiB = 1024 * 1024;

// What a file that is not a regular one is, for the refusal.
const char* FileTypeName(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "not a plain file";
}

std::string Size(std::uintmax_t bytes) {
    if (bytes >= kMiB)
        return fmt::format("{} MB", bytes / kMiB);
    return fmt::format("{} bytes", bytes);
}

}  // namespace

std::uintmax_t ReadableFile::MaxBytes(FileKind kind) {
    switch (kind) {
        // The shipped files are a few kB each; a planet with many figures stays far below.
        case FileKind::Authored:
        case FileKind::Language:
            return 8 * kMiB;
        // Minutes of CD-quality music; the shipped tracks are under 2 MB.
        case FileKind::Sound:
            return 256 * kMiB;
        // The largest fonts with every script are some tens of MB.
        case FileKind::Font:
            return 64 * kMiB;
        // A few best scores per level, as the game writes them.
        case FileKind::Leaderboards:
            return 4 * kMiB;
        // Hours of play on the wall clock, one line per frame, are a few tens of MB.
        case FileKind::Replay:
            return 512 * kMiB;
        // A script of every frame of an hour's play is a few MB.
        case FileKind::InputScript:
            return 64 * kMiB;
    }
    return 0;
}

const char* ReadableFile::KindName(FileKind kind) {
    switch (kind) {
        case FileKind::Authored:
            return "an authored data file";
        case FileKind::Language:
            return "the language file";
        case FileKind::Sound:
            return "a sound file";
        case FileKind::Font:
            return "a font file";
        case FileKind::Leaderboards:
            return "the leaderboard file";
        case FileKind::Replay:
            return "a replay";
        case FileKind::InputScript:
            return "an input script";
    }
    return "a file";
}

std::optional<ReadableFile> ReadableFile::Open(const std::filesystem::path& path, FileKind kind,
                                               std::string* error, bool* missing) {
    auto fail = [&](std::string why) -> std::optional<ReadableFile> {
        if (error)
            *error = std::move(why);
        return std::nullopt;
    };
    if (missing)
        *missing = false;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer. A terminal
    // must not become the game's controlling one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (missing)
            *missing = e == ENOENT;
        return fail(e == ENOENT ? std::string("missing")
                                : fmt::format("cannot be opened: {}", std::strerror(e)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int e = errno;
        ::close(fd);
        return fail(fmt::format("cannot be examined: {}", std::strerror(e)));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(fmt::format("{}, not a regular file", FileTypeName(st.st_mode)));
    }
    const auto size = static_cast<std::uintmax_t>(st.st_size);
    if (size > MaxBytes(kind)) {
        ::close(fd);
        return fail(fmt::format("{}, larger than the {} {} may be", Size(size),
                                Size(MaxBytes(kind)), KindName(kind)));
    }
    // A regular file never blocks; the flag goes so a read is an ordinary one.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return ReadableFile(fd, kind, size);
}

bool ReadableFile::IsRegular(const std::filesystem::path& path, std::string* error, bool* missing) {
    struct stat st {};
    const bool found = ::stat(path.c_str(), &st) == 0;
    const int e = errno;
    if (missing)
        *missing = !found && e == ENOENT;
    if (found && S_ISREG(st.st_mode))
        return true;
    if (error) {
        if (found)
            *error = fmt::format("{}, not a regular file", FileTypeName(st.st_mode));
        else
            *error = e == ENOENT ? std::string("missing")
                                 : fmt::format("cannot be examined: {}", std::strerror(e));
    }
    return false;
}

bool ReadableFile::ReadAll(const std::filesystem::path& path, FileKind kind, std::string& bytes,
                           std::string* error, bool* missing) {
    std::optional<ReadableFile> file = Open(path, kind, error, missing);
    return file && file->Read(bytes, error);
}

bool ReadableFile::Read(std::string& bytes, std::string* error, std::uintmax_t limit) {
    // The file may have grown since it was checked: read no more than the cap allows, and one
    // byte past it to notice.
    const std::uintmax_t cap = MaxBytes(kind_);
    const std::uintmax_t wanted = std::min(limit, cap + 1);
    bytes.clear();
    bytes.resize(static_cast<std::size_t>(std::min(wanted, size_)));
    std::size_t got = 0;
    char more[65536];
    for (;;) {
        // Into the string while it has room; past the size the file had, through a buffer of
        // its own, so a file that did not grow costs no second copy of itself.
        const bool inside = got < bytes.size();
        if (!inside && got >= wanted)
            break;
        char* to = inside ? bytes.data() + got : more;
        const std::size_t room =
            inside ? bytes.size() - got
                   : static_cast<std::size_t>(std::min<std::uintmax_t>(sizeof more, wanted - got));
        const ssize_t n = ::pread(fd_, to, room, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            bytes.clear();
            if (error)
                *error = fmt::format("a read failed: {}", std::strerror(e));
            return false;
        }
        if (n == 0)
            break;
        if (!inside)
            bytes.append(more, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    if (got > cap) {
        bytes.clear();
        if (error)
            *error = fmt::format("grew past the {} {} may be while it was read", Size(cap),
                                 KindName(kind_));
        return false;
    }
    return true;
}

ReadableFile::ReadableFile(ReadableFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), kind_(other.kind_), size_(other.size_) {}

ReadableFile& ReadableFile::operator=(ReadableFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        kind_ = other.kind_;
        size_ = other.size_;
    }
    return *this;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

}  // namespace engine
