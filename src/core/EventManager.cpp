/*
 * Routes named events to their listeners through one component, found in the scene by the first
 * call that needs it and then remembered in a class-wide reference. Starting to listen creates an
 * event's entry in the table, while triggering and stopping only look entries up, so raising a
 * name nobody has listened to has no effect.
 */
#include "core/EventManager.h"

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"

namespace game {

EventManager* EventManager::instance() {
    if (EventManager* remembered = eventManager.get())
        return remembered;
    eventManager = engine::FindObjectOfType<EventManager>();
    EventManager* found = eventManager.get();
    if (!found)
        engine::Log::Error(
            "There needs to be one active EventManager in the scene: add an EventManager "
            "component to a node of the scene that raises or listens to events.");
    else
        found->Init();
    return found;
}

// Keeps an existing table, so a repeated call loses no listeners.
void EventManager::Init() {
    if (!eventDictionary)
        eventDictionary = std::make_unique<std::map<std::string, GameEvent>>();
}

// An entry outlives its last listener, so this can be true for an event nobody hears any more.
bool EventManager::HasEvent(const std::string& eventName) const {
    return eventDictionary && eventDictionary->count(eventName) > 0;
}

void EventManager::StartListening(const std::string& eventName, const EventListener& listener) {
    EventManager* bus = instance();
    if (!bus)
        return;
    (*bus->eventDictionary)[eventName].AddListener(listener);
}

void EventManager::StopListening(const std::string& eventName, const EventListener& listener) {
    // Reads the remembered reference directly, because instance() would search the scene and log
    // an error during teardown.
    EventManager* bus = eventManager.get();
    if (!bus || !bus->eventDictionary)
        return;
    auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end())
        it->second.RemoveListener(listener);
}

void EventManager::TriggerEvent(const std::string& eventName, engine::Object* sender,
                                const EventArgs& eventArgs) {
    EventManager* bus = instance();
    if (!bus)
        return;
    auto it = bus->eventDictionary->find(eventName);
    if (it != bus->eventDictionary->end())
        it->second.Invoke(sender, eventArgs);
}

}  // namespace game
