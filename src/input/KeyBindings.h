#pragma once
// Which key gives each action in play. Each binding is stored by key name ("Left", "W") under
// the action's own preference, so a stored binding means the same key whatever the engine
// numbers its keys. One key gives at most one action.
//
// Some keys keep their own meaning and are never bound: Escape (the phone's back key: pause,
// leave a menu, cancel), Home and Menu (save the game), F (screenshot) and F11 (full screen).

#include <optional>
#include <vector>

#include "input/ControlAction.h"
#include "platform/device/Input.h"

namespace game {

class KeyBindings {
  public:
    // The keys a new player has: arrows move, W/S/D/A roll, Q/E turn the camera, Space drops.
    static KeyBindings Defaults();
    // The stored bindings. A stored value that names no key, is not text, names a kept key or
    // a key an earlier action already has reads as the action's default key, with a warning
    // naming the preference; when that default is taken as well, every binding is the default
    // (a store edited by hand could otherwise leave an action with no key at all). What was
    // wrong goes to `problems` too, for the keys page to tell the player.
    struct StoredProblems {
        bool allDefault = false;               // every key is the default again
        std::vector<ControlAction> defaulted;  // these actions have their default key again
        bool any() const { return allDefault || !defaulted.empty(); }
    };
    static KeyBindings Load(StoredProblems* problems = nullptr);

    engine::Key key(ControlAction action) const { return keys_[static_cast<size_t>(action)]; }
    // The action `key` gives, if any.
    std::optional<ControlAction> ActionOf(engine::Key key) const;
    // Keys that keep their own meaning.
    static bool IsReserved(engine::Key key);

    struct Change {
        enum class Kind {
            Assigned,   // the action has the key now
            Swapped,    // the key came from `other`, which has the action's old key now
            Unchanged,  // the action had the key already
            Reserved,   // the key keeps its own meaning: nothing changed
        };
        Kind kind = Kind::Unchanged;
        ControlAction other = ControlAction::Count;
    };
    // Binds `key` to `action`. A key another action has is swapped: that action takes over the
    // key `action` had, so no action is ever left without a key.
    Change Assign(ControlAction action, engine::Key key);

    // Writes every binding to the store.
    void Store() const;
    // Every binding back to its default, stored.
    static KeyBindings ResetToDefaults();

    bool operator==(const KeyBindings&) const = default;

  private:
    std::array<engine::Key, kControlActionCount> keys_{};
};

}  // namespace game
