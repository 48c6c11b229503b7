#include "platform/storage/BrowserStorage.h"

#include <emscripten.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {
namespace {
std::uint64_t g_changes = 0;   // changes asked to be stored
std::uint64_t g_stored = 0;    // changes IndexedDB has confirmed
std::uint64_t g_inFlight = 0;  // the changes the running sync stores, 0 when none runs
bool g_scheduled = false;      // a sync is to start after the current frame
SaveFault g_fault = SaveFault::None;

void Start() {
    g_scheduled = false;
    if (g_inFlight != 0 || g_stored == g_changes)
        return;
    g_inFlight = g_changes;
    // The generation is passed as a double: exact up to 2^53 changes.
    EM_ASM({ Module.syncStorage($0); }, static_cast<double>(g_inFlight));
}
}  // namespace

void BrowserStorage::Changed() {
    ++g_changes;
    if (g_scheduled)
        return;
    g_scheduled = true;
    // After the frame that made the change: every change of the frame goes in one sync.
    // clang-format off
    EM_ASM({ queueMicrotask(() => Module._cubewell_storage_start()); });
    // clang-format on
}

void BrowserStorage::SyncNow() {
    Start();
}

std::uint64_t BrowserStorage::changes() {
    return g_changes;
}

std::uint64_t BrowserStorage::stored() {
    return g_stored;
}

SaveFault BrowserStorage::fault() {
    return g_fault;
}

void BrowserStorage::Synced(std::uint64_t generation, SaveFault fault, const std::string& detail,
                            bool restored) {
    g_inFlight = 0;
    if (fault == SaveFault::None) {
        g_stored = std::max(g_stored, generation);
        if (restored) {
            Log::Warning(
                "The browser deleted the game's stored data while it ran ({}); all the "
                "page holds is stored again",
                detail);
            g_fault = SaveFault::None;
            SaveHealth::Restored(kSource, SaveFault::Cleared, detail);
        } else if (g_fault != SaveFault::None) {
            Log::Info("The browser stores the game's data again");
            g_fault = SaveFault::None;
            SaveHealth::Saved(kSource);
        }
    } else {
        if (fault != g_fault)
            Log::Error(
                "The browser did not store the game's data ({}): {}; it is kept in the "
                "page and storing is tried again",
                SaveFaultName(fault), detail);
        g_fault = fault;
        SaveHealth::Failed(kSource, fault, detail, [] { SyncNow(); });
        return;
    }
    // Changes made while this sync ran go in the next.
    if (g_stored < g_changes)
        Start();
}

}  // namespace engine

extern "C" {
EMSCRIPTEN_KEEPALIVE void cubewell_storage_start() {
    engine::BrowserStorage::SyncNow();
}
// The browser closed the page's database: a change, so a sync runs even when everything had
// been stored.
EMSCRIPTEN_KEEPALIVE void cubewell_storage_lost() {
    engine::BrowserStorage::Changed();
}
// `fault` is a SaveFault's number; `restored` is 1 when the sync stored everything anew after
// the stored copy was deleted.
EMSCRIPTEN_KEEPALIVE void cubewell_storage_synced(double generation, int fault, const char* detail,
                                                  int restored) {
    engine::BrowserStorage::Synced(static_cast<std::uint64_t>(generation),
                                   static_cast<engine::SaveFault>(fault), detail ? detail : "",
                                   restored != 0);
}
EMSCRIPTEN_KEEPALIVE double cubewell_storage_changes() {
    return static_cast<double>(engine::BrowserStorage::changes());
}
EMSCRIPTEN_KEEPALIVE double cubewell_storage_stored() {
    return static_cast<double>(engine::BrowserStorage::stored());
}
}
