#pragma once
// A behaviour attached to a node. The engine calls its steps at fixed moments of the frame
// (see Application::RunFrame for the order):
//   Load        when its scene is built (all loads of a scene before any start), or at once for
//               a component added to a running scene;
//   OnEnable    after Load and whenever it becomes active and enabled again;
//   Start       at the beginning of the first frame in which it is active and enabled
//               (a component made during frame N starts in frame N + 1);
//   FixedUpdate once per fixed physics step; Update once per frame; OnGui in the overlay pass;
//   OnApplicationPause / OnApplicationQuit between frames;
//   OnDisable   when it stops being active and enabled, and before OnDestroy;
//   OnDestroy   when it or its node is destroyed, and when its scene closes.

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace engine {

class Node;
class Scene;

class Component : public Object {
  public:
    // The per-frame steps a component class overrides; the scene only visits those.
    enum StepMask : unsigned { kUpdateStep = 1, kFixedStep = 2, kGuiStep = 4 };

    Component();
    ~Component() override;

    virtual void Load() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnGui() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    Node* node() const { return node_; }
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, alive and its node active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Starts a timed sequence owned by this component: it runs at once up to its first wait and
    // is stopped when the component is destroyed.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    // Components of the same node.
    template <typename T>
    T* GetComponent() const;

  private:
    friend class Node;
    friend class Scene;
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
    bool enabledNotified_ = false;  // OnEnable delivered and not yet matched by OnDisable
    bool destroyed_ = false;
    long order_ = 0;        // creation order within the run
    unsigned steps_ = ~0u;  // StepMask bits of the steps this class overrides
};

}  // namespace engine

#include "platform/engine/Node.h"

namespace engine {
template <typename T>
T* Component::GetComponent() const {
    return node_ ? node_->GetComponent<T>() : nullptr;
}
}  // namespace engine
