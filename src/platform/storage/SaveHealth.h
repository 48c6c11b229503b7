#pragma once
// Whether the player's data reaches the disk. Every writer of lasting data (the preference
// store, the leaderboard file) reports here when a write fails and when writing works again,
// so the game can tell the player, once per failure, that progress is not being saved, and why,
// while play goes on. A failing writer keeps the changes of the run in memory and leaves a
// retry here, which the game runs now and then until the data is saved again. A writer whose
// stored data was taken away under it (a browser's site data cleared) and that stored it all
// again from what the run holds reports that too: nothing stays open, but the player is told.
//
// Writers are told apart by a source name (the path of their file). Main thread only.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Why data cannot be saved, as the player is told it. The numbers name the texts shown.
enum class SaveFault {
    None = 0,
    DiskFull,     // no space left (or the file may grow no more)
    ReadOnly,     // the data folder or file may not be written
    Locked,       // another program holds the file
    Unavailable,  // the file cannot be opened or made at all
    Refused,      // the file is there but refuses the change
    Denied,       // a browser lets the page store nothing (a private window, blocked site data)
    Cleared,      // a browser's stored data was deleted while the game ran
    StorageFull,  // a browser has no room left for the page's data (its share of the device)
};

// "disk full", "read-only", ... for logs.
const char* SaveFaultName(SaveFault fault);
// The fault an operating-system error number stands for (None for 0).
SaveFault SaveFaultOfErrno(int error);

class SaveHealth {
  public:
    struct Problem {
        std::string source;
        SaveFault fault = SaveFault::None;
        std::string detail;  // for the log: what failed and the system's reason
    };

    // `source` could not save: records (or replaces) its problem. `retry`, when given, is run by
    // Retry() and tries to save the source's unsaved changes.
    static void Failed(std::string_view source, SaveFault fault, std::string detail,
                       std::function<void()> retry = {});
    // `source` saved everything again (or is gone): its problem is forgotten.
    static void Saved(std::string_view source);
    // `source` found what it had stored gone (`fault`, such as Cleared) and has stored everything
    // again: its problem, if any, is forgotten, and the loss is kept to be told once.
    static void Restored(std::string_view source, SaveFault fault, std::string detail);

    // True when no source has a problem.
    static bool ok() { return problems().empty(); }
    static std::vector<Problem> Problems();
    // The first problem reported and still open, or an empty one.
    static Problem First();
    // Grows by one each time the data goes from saved to not saved, so a notice can tell
    // the player once for each time it happens.
    static unsigned failures() { return failures_; }
    // Grows by one with each Restored; the last one reported.
    static unsigned restorations() { return restorations_; }
    static Problem LastRestored() { return lastRestored(); }

    // Runs the retry of every source with a problem.
    static void Retry();
    // Forgets everything (tests).
    static void Reset();

  private:
    struct Entry {
        Problem problem;
        std::function<void()> retry;
    };
    static std::vector<Entry>& problems();
    static Problem& lastRestored();
    static inline unsigned failures_ = 0;
    static inline unsigned restorations_ = 0;
};

}  // namespace engine
