#pragma once
// Base of everything that lives in a scene. An object is alive from its creation until it is
// destroyed; `Ref<T>` reads the alive flag through a shared handle, so a reference to a destroyed
// object reads as empty instead of dangling.

#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every reference to it; outlives the object.
struct ObjectHandle {
    Object* object = nullptr;
};

class Object {
  public:
    explicit Object(std::string name = {});
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    bool IsAlive() const { return handle_->object != nullptr; }

    const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  protected:
    // Called once when the object is destroyed; after it every Ref to it reads empty.
    void MarkDead() { handle_->object = nullptr; }

  private:
    std::string name_;
    std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
