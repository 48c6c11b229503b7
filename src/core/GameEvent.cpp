/*
 * Gives listeners an identity that can be compared and keeps each event's list free of duplicates.
 * Adding, removing and the check during a call all rest on the listener's equality operator, so a
 * change there affects all three.
 */
#include "core/GameEvent.h"

#include <algorithm>

namespace game {

EventListener EventListener::Make(const void* receiver, std::string id, Function function) {
    EventListener l;
    l.receiver_ = receiver;
    l.id_ = std::move(id);
    l.call_ = std::move(function);
    return l;
}

EventListener EventListener::Make(engine::Object* receiver, std::string id, Function function) {
    // The cast selects the untracked overload; without it this function would call itself without
    // end.
    EventListener l = Make(static_cast<const void*>(receiver), std::move(id), std::move(function));
    l.receiverRef_ = engine::Ref<engine::Object>(receiver);
    // A null receiver stays untracked, otherwise the listener would count as destroyed from the
    // start.
    l.tracked_ = receiver != nullptr;
    return l;
}

// The callable cannot be compared, so receiver, id and the member function's type and bytes stand
// for it.
bool EventListener::operator==(const EventListener& other) const {
    if (receiver_ != other.receiver_ || id_ != other.id_)
        return false;
    if ((keyType_ == nullptr) != (other.keyType_ == nullptr))
        return false;
    if (keyType_ && *keyType_ != *other.keyType_)
        return false;
    return key_ == other.key_;
}

bool GameEvent::Contains(const EventListener& listener) const {
    return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

void GameEvent::AddListener(const EventListener& listener) {
    if (!Contains(listener))
        listeners_.push_back(listener);
}

void GameEvent::RemoveListener(const EventListener& listener) {
    auto it = std::find(listeners_.begin(), listeners_.end(), listener);
    if (it != listeners_.end())
        listeners_.erase(it);
}

void GameEvent::Invoke(engine::Object* sender, const EventArgs& args) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const EventListener& l) { return !l.alive(); }),
                     listeners_.end());
    // A listener may add or remove listeners (a tutorial page closes itself); work on a copy and
    // skip those removed in the meantime.
    const std::vector<EventListener> snapshot = listeners_;
    for (const EventListener& l : snapshot) {
        // Checked again for each listener, since an earlier one may have destroyed this receiver.
        // Listeners added during the call wait for the next one.
        if (!l.alive() || !Contains(l))
            continue;
        l(sender, args);
    }
}

}  // namespace game
