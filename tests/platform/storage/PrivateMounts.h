#pragma once
// Small file systems for tests of full and read-only disks. The test process moves into a mount
// namespace of its own (as root directly, otherwise through a user namespace), where it may mount
// a tmpfs of a few hundred kilobytes, fill it or make it read-only, without touching the machine.
// Programs the test starts (the game binary) inherit the namespace and see the same mounts.
// Where the system permits neither, Available() says why and the test skips.

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class PrivateMounts {
  public:
    // True once this process has a mount namespace of its own; otherwise `why` says what failed.
    static bool Available(std::string* why) {
        static std::string failure = Enter();
        if (why)
            *why = failure;
        return failure.empty();
    }

  private:
    static bool WriteFile(const char* path, const std::string& text) {
        std::ofstream out(path);
        out << text;
        return static_cast<bool>(out.flush());
    }
    static std::string Enter() {
        std::string rootError;
        if (geteuid() == 0) {
            if (unshare(CLONE_NEWNS) == 0)
                return MakePrivate();
            rootError = std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno) + "; ";
        }
        const uid_t uid = geteuid();
        const gid_t gid = getegid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return rootError + "unshare(CLONE_NEWUSER | CLONE_NEWNS): " + std::strerror(errno);
        if (!WriteFile("/proc/self/setgroups", "deny") ||
            !WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "cannot map the user into its namespace";
        return MakePrivate();
    }
    static std::string MakePrivate() {
        if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("mount --make-rprivate /: ") + std::strerror(errno);
        return {};
    }
};

// A tmpfs of `bytes` mounted on a fresh folder `where`, unmounted at the end.
class Tmpfs {
  public:
    Tmpfs(std::string where, std::size_t bytes) : where_(std::move(where)) {
        std::filesystem::create_directories(where_);
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (mount("tmpfs", where_.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::string("mount tmpfs: ") + std::strerror(errno);
    }
    ~Tmpfs() {
        if (mounted_)
            umount2(where_.c_str(), MNT_DETACH);
    }
    Tmpfs(const Tmpfs&) = delete;
    Tmpfs& operator=(const Tmpfs&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return where_; }
    std::string File(const std::string& name) const { return where_ + "/" + name; }

    // Writes a filler file until no byte is left, so the next write that needs room fails.
    void Fill() {
        const std::string filler = File(".filler");
        const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0)
            return;
        static const char block[4096] = {};
        for (std::size_t size : {sizeof block, std::size_t{512}, std::size_t{1}})
            while (write(fd, block, size) == static_cast<ssize_t>(size)) {
            }
        close(fd);
    }
    void Unfill() { std::filesystem::remove(File(".filler")); }
    // Remounts read-only or writable; false when the kernel refuses (files open for writing).
    bool SetReadOnly(bool readOnly) {
        return mount(nullptr, where_.c_str(), nullptr, MS_REMOUNT | (readOnly ? MS_RDONLY : 0),
                     nullptr) == 0;
    }

  private:
    std::string where_;
    bool mounted_ = false;
    std::string error_;
};
