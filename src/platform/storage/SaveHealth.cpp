/*
 * Keeps one process-wide list of the sources whose data is not saved, at most one entry per
 * source, in the order they first failed. Failed adds or updates an entry, and Saved and Restored
 * remove it. Retry runs the stored callbacks, which report back through the same calls. The two
 * counters only grow until Reset, so a caller can compare values to notice a new event.
 */
#include "platform/storage/SaveHealth.h"

#include <algorithm>
#include <cerrno>

#include "platform/engine/Globals.h"

namespace engine {
namespace {

// Each test starts with every writer saved; a run keeps what its stores reported.
const GlobalState kProblems(GlobalScope::Process, &SaveHealth::Reset);

}  // namespace

const char* SaveFaultName(SaveFault fault) {
    switch (fault) {
        case SaveFault::None:
            return "saved";
        case SaveFault::DiskFull:
            return "disk full";
        case SaveFault::ReadOnly:
            return "read-only";
        case SaveFault::Locked:
            return "locked by another program";
        case SaveFault::Unavailable:
            return "cannot be opened";
        case SaveFault::Refused:
            return "refuses changes";
        case SaveFault::Denied:
            return "storage denied";
        case SaveFault::Cleared:
            return "stored data cleared";
        case SaveFault::StorageFull:
            return "browser storage full";
    }
    return "?";
}

// FaultOf in the preference store passes 0 when it has no connection, and turns the None it gets
// back into Unavailable.
SaveFault SaveFaultOfErrno(int error) {
    switch (error) {
        case 0:
            return SaveFault::None;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return SaveFault::DiskFull;
        case EROFS:
        case EACCES:
        case EPERM:
            return SaveFault::ReadOnly;
        case EAGAIN:
        case EBUSY:
            return SaveFault::Locked;
        default:
            return SaveFault::Unavailable;
    }
}

std::vector<SaveHealth::Entry>& SaveHealth::problems() {
    // Built on the first call, so code that runs during another file's static initialization finds
    // it constructed.
    static std::vector<Entry> entries;
    return entries;
}

SaveHealth::Problem& SaveHealth::lastRestored() {
    static Problem last;
    return last;
}

void SaveHealth::Failed(std::string_view source, SaveFault fault, std::string detail,
                        std::function<void()> retry) {
    // A report without a fault counts as a success, so no entry ever holds None.
    if (fault == SaveFault::None) {
        Saved(source);
        return;
    }
    std::vector<Entry>& all = problems();
    auto it = std::find_if(all.begin(), all.end(),
                           [&](const Entry& e) { return e.problem.source == source; });
    if (it == all.end()) {
        // Tested before the push, so only the first open problem counts: A fails (1), B fails too
        // (still 1), both are saved, A fails again (2).
        if (all.empty())
            ++failures_;
        all.push_back({{std::string(source), fault, std::move(detail)}, std::move(retry)});
        return;
    }
    it->problem.fault = fault;
    it->problem.detail = std::move(detail);
    // A repeated report without a retry leaves the earlier one in place.
    if (retry)
        it->retry = std::move(retry);
}

void SaveHealth::Saved(std::string_view source) {
    std::vector<Entry>& all = problems();
    std::erase_if(all, [&](const Entry& e) { return e.problem.source == source; });
}

void SaveHealth::Restored(std::string_view source, SaveFault fault, std::string detail) {
    // Leaves failures_ as it is: a restoration is counted apart.
    Saved(source);
    ++restorations_;
    lastRestored() = {std::string(source), fault, std::move(detail)};
}

std::vector<SaveHealth::Problem> SaveHealth::Problems() {
    std::vector<Problem> out;
    for (const Entry& e : problems())
        out.push_back(e.problem);
    return out;
}

SaveHealth::Problem SaveHealth::First() {
    // A source that fails again keeps its place, so this stays the oldest open problem.
    return problems().empty() ? Problem{} : problems().front().problem;
}

void SaveHealth::Retry() {
    // A retry that succeeds removes its entry, so run copies.
    std::vector<std::function<void()>> retries;
    for (const Entry& e : problems())
        if (e.retry)
            retries.push_back(e.retry);
    for (auto& retry : retries)
        retry();
}

void SaveHealth::Reset() {
    problems().clear();
    failures_ = 0;
    restorations_ = 0;
    lastRestored() = {};
}

}  // namespace engine
