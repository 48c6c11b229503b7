#pragma once
// A loaded scene: its top-level nodes, every component in creation order, the running timed
// sequences, and the objects destroyed this frame waiting to be freed.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Node.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"

namespace engine {

class Scene {
  public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Unique to this scene among all made in the process (a reloaded level is a new scene).
    uint64_t serial() const { return serial_; }

    // A new top-level node.
    Node* CreateNode(std::string name);
    std::vector<Node*> rootNodes() const;
    // First node with that name anywhere in the scene (depth-first), or nullptr.
    Node* FindNode(const std::string& name) const;

    // First alive component of type T whose node is active in the hierarchy, in creation order.
    template <typename T>
    T* FindObjectOfType() const {
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && Usable(c) && c->node()->activeInHierarchy())
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_)
            if (auto* t = dynamic_cast<T*>(c); t && Usable(c) && c->node()->activeInHierarchy())
                out.push_back(t);
        return out;
    }

    // Destroy a node (with its subtree) or a component: it leaves the scene at once (references
    // read empty, no more steps) and is freed at the end of the frame after its OnDestroy.
    void Destroy(Object* object);
    // Destroy after `seconds` of game time.
    void Destroy(Object* object, float seconds);

    // While a batch is open, added components wait with their Load until it closes, so a
    // template's components all exist before any of them loads.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Frame steps, called by the Application.
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    void RunGui();
    void ResumeSequences();  // next-frame and timed waits
    void ResumeEndOfFrame();
    void FlushDestroyed();
    void NotifyPause(bool paused);
    void NotifyQuit();
    // Runs OnDisable/OnDestroy of every component and frees everything (scene close).
    void Close();

    // Moves a top-level node and its subtree into `target` (objects that survive scene loads).
    void MoveNodeTo(Node* node, Scene& target);

    // Changes whenever a component is added, destroyed, moved, enabled, disabled or its node is
    // (de)activated: what FindObjectsOfType returns can only differ when this has changed.
    uint64_t structureVersion() const { return structure_; }

    // Number of live components; number of running sequences.
    int componentCount() const;
    int sequenceCount() const { return static_cast<int>(sequences_.size()); }
    float loadTime() const { return loadTime_; }

  private:
    friend class Node;
    friend class Component;
    friend class Application;

    struct RunningSequence {
        Ref<Component> owner;
        Component* ownerRaw;
        Sequence sequence;
        SequenceWait wait;
    };
    struct DelayedDestroy {
        Ref<Object> object;
        float at;
    };

    static bool Usable(const Component* c);
    // Alive and still in this scene (not moved to the surviving objects).
    bool Owns(const Component* c) const;
    void SortComponents();
    void AddToStepLists(Component* c);
    // Drops destroyed, moved and (for the start list) started components from the lists.
    void CompactLists();
    struct IterationScope {
        explicit IterationScope(Scene& s) : scene(s) { ++scene.iterating_; }
        ~IterationScope() { --scene.iterating_; }
        Scene& scene;
    };
    void Register(Component* c);
    void LoadPending();
    void Resume(RunningSequence& s);
    void StartSequence(Component* owner, Sequence sequence);
    void StopSequences(Component* owner);
    void DestroyComponent(Component* c);
    void DestroyNode(Node* n);
    void UpdateEnabledState(Component* c);
    void UpdateEnabledStateRecursive(Node* n);
    void DropFinishedSequences();

    std::string name_;
    std::unique_ptr<Node> root_;  // hidden holder of the top-level nodes
    std::vector<Component*> components_;
    // Per-step lists in creation order, so each step visits only the classes that override it.
    std::vector<Component*> unstarted_;
    std::vector<Component*> updates_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> guis_;
    bool startedSome_ = false;
    bool listsDirty_ =
        false;  // something was destroyed, moved or started since the last compaction
    std::vector<Component*> pendingLoad_;
    std::vector<std::unique_ptr<RunningSequence>> sequences_;
    std::vector<std::unique_ptr<Node>> deadNodes_;
    std::vector<std::unique_ptr<Component>> deadComponents_;
    std::vector<DelayedDestroy> delayed_;
    int batchDepth_ = 0;
    int iterating_ = 0;
    bool needsSort_ = false;
    bool closing_ = false;
    bool resuming_ = false;
    float loadTime_ = 0.0f;
    uint64_t serial_ = 0;
    uint64_t structure_ = 0;
};

}  // namespace engine
