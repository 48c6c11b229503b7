#pragma once
// One named event of the bus: a list of listeners called synchronously with (sender, arguments).
//
// A listener is identified by its receiver and operation, so a listener made anew from the same
// object and member function equals the first one and removes it. Listeners are called in the
// order they were added; adding an equal listener again does nothing. A listener whose receiver
// has been destroyed is skipped and dropped.

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace game {

// Event arguments: any value (for example a PauseArgs) or empty.
using EventArgs = std::any;

class EventListener {
  public:
    using Function = std::function<void(engine::Object* sender, const EventArgs& args)>;

    EventListener() = default;
    // A listener made from an object and one of its member functions.
    template <typename T>
    static EventListener Of(T* receiver, void (T::*method)(engine::Object*, const EventArgs&)) {
        EventListener l;
        l.receiver_ = receiver;
        l.receiverRef_ = engine::Ref<engine::Object>(static_cast<engine::Object*>(receiver));
        l.tracked_ = true;
        static_assert(sizeof(method) <= sizeof(l.key_));
        std::memcpy(l.key_.data(), &method, sizeof(method));
        l.keyType_ = &typeid(method);
        l.call_ = [receiver, method](engine::Object* s, const EventArgs& a) {
            (receiver->*method)(s, a);
        };
        return l;
    }
    // A listener made from any callable. `receiver` and `id` identify it: the same pair makes an
    // equal listener. When `receiver` is a scene object, the listener dies with it.
    static EventListener Make(const void* receiver, std::string id, Function function);
    static EventListener Make(engine::Object* receiver, std::string id, Function function);

    bool operator==(const EventListener& other) const;
    // False once a tracked receiver has been destroyed.
    bool alive() const { return !tracked_ || receiverRef_.get() != nullptr; }
    void operator()(engine::Object* sender, const EventArgs& args) const {
        if (call_)
            call_(sender, args);
    }

  private:
    const void* receiver_ = nullptr;
    engine::Ref<engine::Object> receiverRef_;
    bool tracked_ = false;
    std::array<unsigned char, 16> key_{};
    const std::type_info* keyType_ = nullptr;
    std::string id_;
    Function call_;
};

class GameEvent {
  public:
    void AddListener(const EventListener& listener);
    void RemoveListener(const EventListener& listener);
    // Calls the listeners present when the call began, skipping any removed meanwhile.
    void Invoke(engine::Object* sender, const EventArgs& args);
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

  private:
    bool Contains(const EventListener& listener) const;
    std::vector<EventListener> listeners_;
};

}  // namespace game
