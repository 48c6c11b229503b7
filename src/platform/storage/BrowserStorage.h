#pragma once
// The player's data folder in a browser page: an in-memory folder that the page copies to and
// from IndexedDB (emscripten's IDBFS). The page loads the stored copy before the game starts
// (web/pre.js); after that every change of lasting data (a commit of the preference store, a
// written leaderboard file) asks for a sync, which runs as soon as the current frame is over,
// or at once when the page is being hidden or closed. Data counts as stored once IndexedDB
// says its transaction is complete: until then a sync is pending, and a sync that fails (the
// browser's storage full, storage denied to the page) is reported to SaveHealth, so the player
// is told, play goes on with the data in the page, and the sync is tried again. A database
// deleted under the game (the player cleared the site's data) is made anew at once from what
// the page holds, so nothing is lost that the page still has, and the player is told that too.

#include <cstdint>
#include <string>

#include "platform/storage/SaveHealth.h"

namespace engine {

class BrowserStorage {
  public:
    // The folder kept in IndexedDB.
    static constexpr const char* kFolder = "/player";
    // The source name SaveHealth knows its problems by.
    static constexpr const char* kSource = "browser storage";

    // Something under kFolder changed, or the stored copy is gone (the page's database was
    // closed under it): a sync follows the current frame.
    static void Changed();
    // Starts a sync now when one is wanted and none runs (a page being hidden).
    static void SyncNow();
    // Changes made, and changes IndexedDB has confirmed (each a count since the page opened).
    static std::uint64_t changes();
    static std::uint64_t stored();
    // Why storing fails, or None.
    static SaveFault fault();
    // The outcome of a sync, from the page (called by the JavaScript side). `restored`: the
    // stored copy had been deleted and this sync stored everything anew.
    static void Synced(std::uint64_t generation, SaveFault fault, const std::string& detail,
                       bool restored = false);
};

}  // namespace engine
