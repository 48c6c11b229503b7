/*
 * Passes what is asked of a component on to the scene of its node; a component without a node has
 * no scene, so there only its own flag can change.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Scene* Component::scene() const {
    return node_ ? node_->scene() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // The flag is set first, so the scene sees the new value when it updates this component.
    enabled_ = enabled;
    if (Scene* s = scene())
        s->UpdateEnabledState(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && node_ && node_->activeInHierarchy();
}

void Component::StartSequence(Sequence sequence) {
    Scene* s = scene();
    if (!s || destroyed_) {
        Log::Warning("StartSequence on a component that is not in a scene; ignored");
        return;
    }
    // A non-null scene implies that node_ is set, so it needs no check here.
    if (!node_->activeInHierarchy()) {
        Log::Warning("Sequence not started: node \"{}\" is inactive", node_->name());
        return;
    }
    s->StartSequence(this, std::move(sequence));
}

void Component::StopAllSequences() {
    if (Scene* s = scene())
        s->StopSequences(this);
}

}  // namespace engine
