#pragma once
// Replacing a small file whole, so that it is either the old file or the new one, never a
// torn or empty one: the bytes go to a sibling file, every write and the close are checked, the
// sibling is flushed to the disk and only then renamed over the file. On any failure (a full
// disk, a read-only folder) the sibling is removed and the old file stays as it was.

#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
  public:
    struct Failure {
        int error = 0;        // the system's error number
        std::string message;  // what failed, with the system's reason
    };

    // Replaces `path` with `bytes`. Returns false and fills `failure` when the file is unchanged.
    static bool Write(const std::string& path, std::string_view bytes, Failure* failure = nullptr);
};

}  // namespace engine
