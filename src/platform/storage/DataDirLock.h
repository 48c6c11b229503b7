#pragma once
// One game per data folder. A second game on the same folder would read the balance once and
// later write its own stale copy over the first one's money; so the game holds an exclusive
// lock on `<folder>/cubewell.lock` for its whole run, and a second start on the folder is
// refused with a message that names the first one's process. The lock goes with the process,
// however it ends (a killed game leaves no stale lock behind).

#include <optional>
#include <string>

namespace engine {

class DataDirLock {
  public:
    static constexpr const char* kFileName = "cubewell.lock";

    enum class Result {
        Held,         // this process holds the folder
        Busy,         // another process holds it: refuse to start
        NotLockable,  // the lock file can neither be made nor opened (a read-only folder): no
                      // write can happen there, so nothing can be overwritten
    };

    // Tries to take the folder's lock; `message` says why when it is not Held.
    static DataDirLock Acquire(const std::string& dir, std::string* message);

    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock();

    Result result() const { return result_; }
    // The process named in the lock file when Busy, else 0.
    long holder() const { return holder_; }

  private:
    DataDirLock(Result result, int fd, long holder) : result_(result), fd_(fd), holder_(holder) {}
    Result result_;
    int fd_ = -1;
    long holder_ = 0;
};

}  // namespace engine
