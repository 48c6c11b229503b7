/*
 * Takes a non-blocking flock on a file in the data folder and keeps it while the returned object
 * owns the descriptor. Acquire opens the file, locks it and writes this process's number into it;
 * a refused process reads that number for its message. Moves hand the descriptor over, and -1
 * marks an object that holds nothing.
 */
#include "platform/storage/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include <fmt/format.h>

namespace engine {
namespace {

// The zeroed buffer is one byte longer than the read, so the text is terminated. An empty file or
// one without a leading number gives 0, which Acquire leaves out of the message.
long ReadHolder(int fd) {
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    return n > 0 ? std::strtol(buf, nullptr, 10) : 0;
}

bool WriteHolder(int fd) {
    const std::string pid = std::to_string(static_cast<long>(getpid())) + "\n";
    return ftruncate(fd, 0) == 0 &&
           pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
}

}  // namespace

DataDirLock DataDirLock::Acquire(const std::string& dir, std::string* message) {
    const std::string path = dir + "/" + kFileName;
    // O_CLOEXEC matters for the lock itself: a flock lasts while an inherited copy of the
    // descriptor is open, so a program started by the game could otherwise keep it. O_NOFOLLOW
    // refuses a symbolic link in the file's place.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool writable = fd >= 0;
    if (fd < 0) {
        // A read-only folder may still hold the lock file of an earlier run.
        const int createError = errno;
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            if (message)
                *message = fmt::format("cannot make the lock file {}: {}", path,
                                       std::strerror(createError));
            return DataDirLock(Result::NotLockable, -1, 0);
        }
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as the read and the close below can change errno.
        const int lockError = errno;
        const long holder = ReadHolder(fd);
        close(fd);
        if (lockError == EWOULDBLOCK) {
            if (message)
                *message = fmt::format(
                    "another Cubewell{} is already running with the data folder {}; only one "
                    "game may use a data folder at a time, so that neither overwrites the "
                    "other's progress. Close it first, or start this one with --data-dir and "
                    "another folder",
                    holder > 0 ? fmt::format(" (process {})", holder) : std::string(), dir);
            return DataDirLock(Result::Busy, -1, holder);
        }
        if (message)
            *message = fmt::format("cannot lock {}: {}", path, std::strerror(lockError));
        return DataDirLock(Result::NotLockable, -1, 0);
    }
    // The number only serves the message of a refused second game; the lock holds without it.
    if (writable)
        WriteHolder(fd);
    return DataDirLock(Result::Held, fd, 0);
}

DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : result_(other.result_), fd_(other.fd_), holder_(other.holder_) {
    // Without this both destructors would close the same descriptor.
    other.fd_ = -1;
}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is given up before the other is taken over.
        if (fd_ >= 0)
            close(fd_);
        result_ = other.result_;
        fd_ = other.fd_;
        holder_ = other.holder_;
        other.fd_ = -1;
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0)
        close(fd_);  // releases the lock
}

}  // namespace engine
