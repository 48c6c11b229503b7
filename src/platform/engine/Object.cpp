#include "platform/engine/Object.h"

namespace engine {

// Ties each object to its shared handle, emptied again on destruction.
Object::Object(std::string name)
    : name_(std::move(name)), handle_(std::make_shared<ObjectHandle>()) {
    handle_->object = this;
}

Object::~Object() {
    handle_->object = nullptr;
}

}  // namespace engine
