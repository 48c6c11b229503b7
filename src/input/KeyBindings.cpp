/*
 * Keeps one key per action in an array indexed by the action and guards the rule that no two
 * actions share a key. Load builds the set action by action and falls back to defaults where
 * stored names break the rule, while Assign keeps it by swapping. Neither writes to the store;
 * that happens in Store, which ResetToDefaults calls as well.
 */
#include "input/KeyBindings.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace game {

using engine::Key;

KeyBindings KeyBindings::Defaults() {
    KeyBindings b;
    for (const ControlActionInfo& info : ControlActions())
        b.keys_[static_cast<size_t>(info.action)] = info.defaultKey;
    return b;
}

bool KeyBindings::IsReserved(Key key) {
    return key == Key::Escape || key == Key::Home || key == Key::Menu || key == Key::F ||
           key == Key::F11;
}

std::optional<ControlAction> KeyBindings::ActionOf(Key key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key)
            return static_cast<ControlAction>(i);
    return std::nullopt;
}

KeyBindings KeyBindings::Load(StoredProblems* problems) {
    StoredProblems found;
    KeyBindings b;
    std::array<bool, kControlActionCount> set{};
    // Looks only at actions already given a key, since the entries still to come hold a zero value
    // that could pass for a key.
    auto taken = [&](Key key) {
        for (size_t i = 0; i < b.keys_.size(); ++i)
            if (set[i] && b.keys_[i] == key)
                return true;
        return false;
    };
    for (const ControlActionInfo& info : ControlActions()) {
        const size_t i = static_cast<size_t>(info.action);
        Key key = info.defaultKey;
        if (const std::optional<engine::PrefValue> stored = info.pref->StoredValue()) {
            const std::string* name = std::get_if<std::string>(&*stored);
            Key named{};
            const char* problem = nullptr;
            if (!name || !engine::KeyFromName(*name, named))
                problem = "names no key";
            else if (IsReserved(named))
                problem = "names a key that keeps its own meaning";
            else if (taken(named))
                problem = "names a key another action has";
            if (!problem) {
                key = named;
            } else if (!taken(key)) {
                // Reported only when the default is free; when it is taken, the check after this
                // block reports the whole set as defaulted.
                engine::Log::Warning("Preference \"{}\" holds {}, which {}; using {}",
                                     info.pref->key, engine::Prefs::Describe(*stored), problem,
                                     engine::KeyName(info.defaultKey));
                found.defaulted.push_back(info.action);
            }
        }
        // Also reached without a bad value: if an earlier action stores this action's default key
        // and this action stores nothing, the two collide here.
        if (taken(key)) {
            engine::Log::Warning(
                "The stored key bindings leave \"{}\" no key of its own; every key binding is "
                "the default",
                info.pref->key);
            if (problems)
                *problems = StoredProblems{true, {}};
            return Defaults();
        }
        b.keys_[i] = key;
        set[i] = true;
    }
    if (problems)
        *problems = std::move(found);
    return b;
}

KeyBindings::Change KeyBindings::Assign(ControlAction action, Key key) {
    Change change;
    if (IsReserved(key)) {
        change.kind = Change::Kind::Reserved;
        return change;
    }
    const size_t i = static_cast<size_t>(action);
    // Must come before the lookup, which would find the action itself and report a swap.
    if (keys_[i] == key)
        return change;
    if (const std::optional<ControlAction> other = ActionOf(key)) {
        // The other action takes the old key before it is overwritten below: with W here and Q
        // there, assigning Q leaves Q here and W there.
        keys_[static_cast<size_t>(*other)] = keys_[i];
        change.kind = Change::Kind::Swapped;
        change.other = *other;
    } else {
        change.kind = Change::Kind::Assigned;
    }
    keys_[i] = key;
    return change;
}

void KeyBindings::Store() const {
    for (const ControlActionInfo& info : ControlActions())
        info.pref->Set(engine::KeyName(key(info.action)));
}

KeyBindings KeyBindings::ResetToDefaults() {
    const KeyBindings b = Defaults();
    b.Store();
    return b;
}

}  // namespace game
