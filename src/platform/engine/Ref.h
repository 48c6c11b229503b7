#pragma once
// A non-owning reference to a scene object that reads as empty once the object is destroyed.
// T may also be an interface that scene objects implement without deriving from Object (the
// object behind it is found by a cast): the reference then reads empty once the object that
// implements it is destroyed, and always when what it was given is no scene object.

#include <memory>
#include <type_traits>

#include "platform/engine/Object.h"

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(HandleOf(object)), typed_(object) {}
    template <typename U>
    Ref(const Ref<U>& other) : handle_(other.handle_), typed_(other.typed_) {}

    // The object, or nullptr when it was never set or has been destroyed.
    T* get() const { return handle_ && handle_->object ? typed_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        handle_.reset();
        typed_ = nullptr;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    template <typename U>
    friend class Ref;
    static std::shared_ptr<ObjectHandle> HandleOf(T* object) {
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<Object, std::remove_cv_t<T>>) {
            return object->handle();
        } else {
            const Object* implementer = dynamic_cast<const Object*>(object);
            return implementer ? implementer->handle() : nullptr;
        }
    }
    std::shared_ptr<ObjectHandle> handle_;
    T* typed_ = nullptr;
};

}  // namespace engine
