#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#ifdef CUBEWELL_BROWSER
#include "platform/storage/BrowserStorage.h"
#endif

namespace engine {

bool AtomicFile::Write(const std::string& path, std::string_view bytes, Failure* failure) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* what, int error, int fd) {
        if (fd >= 0)
            close(fd);
        unlink(tmp.c_str());
        if (failure)
            *failure = {error, std::string(what) + " " + tmp + ": " + std::strerror(error)};
        return false;
    };
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        const int error = errno;
        if (failure)
            *failure = {error, "cannot create " + tmp + ": " + std::strerror(error)};
        return false;
    }
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail("cannot write", n < 0 ? errno : ENOSPC, fd);
        done += static_cast<std::size_t>(n);
    }
    // A full disk may only show at the flush (delayed allocation) or the close.
    if (fsync(fd) != 0)
        return fail("cannot flush", errno, fd);
    if (close(fd) != 0)
        return fail("cannot close", errno, -1);
    if (rename(tmp.c_str(), path.c_str()) != 0)
        return fail("cannot rename", errno, -1);
    // The rename itself lasts once the folder is flushed; a failure here loses nothing.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    if (const int dirFd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        dirFd >= 0) {
        fsync(dirFd);
        close(dirFd);
    }
#ifdef CUBEWELL_BROWSER
    // In a page the file lasts once IndexedDB holds it.
    BrowserStorage::Changed();
#endif
    return true;
}

}  // namespace engine
