#pragma once
// The event bus of a scene: named events that components raise and listen to without knowing
// each other. One EventManager per scene that uses events; reached through class-wide operations
// that find it in the loaded scene.

#include <map>
#include <memory>
#include <string>

#include "core/EventConstants.h"
#include "core/GameEvent.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace game {

class EventManager : public engine::Component {
  public:
    // The scene's bus, found and remembered on first use; nullptr (with an error in the log)
    // when the loaded scene has none.
    static EventManager* instance();

    static void StartListening(const std::string& eventName, const EventListener& listener);
    // Does nothing (and does not search) when no bus is remembered or it is gone, which is the
    // case while a scene is torn down.
    static void StopListening(const std::string& eventName, const EventListener& listener);
    static void TriggerEvent(const std::string& eventName, engine::Object* sender,
                             const EventArgs& eventArgs = {});

    // Makes the event table if it does not exist yet.
    void Init();
    bool HasEvent(const std::string& eventName) const;

    std::unique_ptr<std::map<std::string, GameEvent>> eventDictionary;

  private:
    static inline engine::Ref<EventManager> eventManager;
};

}  // namespace game
