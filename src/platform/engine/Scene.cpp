/*
 * Drives components through loading, enabling, starting, frame steps and destruction, and resumes
 * the sequences they own. A new component enters the lists at once, but a step reaches it only
 * while it is owned by this scene and active. Destruction has two stages: the object is marked
 * dead and its ownership parked, then FlushDestroyed takes its raw pointers out of the lists, runs
 * the last callbacks and frees it. Callbacks can change the scene, so loops walk by index or over
 * copies, and sorting and the freeing of coroutine frames wait until they are done.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace engine {

void SetCurrentSequenceWait(SequenceWait* wait);  // Sequence.cpp

namespace {
// Shared by all scenes, so components moved from one scene to another still sort by creation order
// among those already there.
long g_componentOrder = 0;
}  // namespace

Scene::Scene(std::string name)
    : name_(std::move(name)), root_(std::unique_ptr<Node>(new Node(this, "<root>"))) {
    static uint64_t next = 0;
    serial_ = ++next;
}

Scene::~Scene() {
    Close();
}

Node* Scene::CreateNode(std::string name) {
    return root_->AddChild(std::move(name));
}

std::vector<Node*> Scene::rootNodes() const {
    return root_->children();
}

Node* Scene::FindNode(const std::string& name) const {
    return root_->Find(name);
}

bool Scene::Usable(const Component* c) {
    return !c->destroyed_;
}

bool Scene::Owns(const Component* c) const {
    return !c->destroyed_ && c->node_->scene_ == this;
}

int Scene::componentCount() const {
    return static_cast<int>(std::count_if(components_.begin(), components_.end(),
                                          [](const Component* c) { return Usable(c); }));
}

void Scene::Register(Component* c) {
    ++structure_;
    c->order_ = ++g_componentOrder;
    components_.push_back(c);
    AddToStepLists(c);
    pendingLoad_.push_back(c);
    if (batchDepth_ == 0)
        LoadPending();
}

// Batches nest: only the outermost close loads the waiting components, and a surplus call does
// nothing.
void Scene::EndBatch() {
    if (batchDepth_ > 0 && --batchDepth_ == 0)
        LoadPending();
}

// A Load that adds a component outside a batch re-enters this method through Register. The nested
// pass may clear the list, which the outer loop survives because it checks the size again on each
// turn.
void Scene::LoadPending() {
    // Loads may add components; those are appended and loaded in the same pass.
    for (size_t i = 0; i < pendingLoad_.size(); ++i)
        UpdateEnabledState(pendingLoad_[i]);
    pendingLoad_.clear();
}

void Scene::UpdateEnabledState(Component* c) {
    if (c->destroyed_ || closing_)
        return;
    ++structure_;
    bool active = c->node_->activeInHierarchy();
    if (!c->loaded_) {
        // A component on an inactive node loads when its node first becomes active.
        if (!active || batchDepth_ > 0)
            return;
        // Set before the call, so a nested pass started from inside Load cannot load the component
        // twice.
        c->loaded_ = true;
        c->Load();
        if (c->destroyed_)
            return;
        // Load may have switched the node on or off, so the earlier answer is stale.
        active = c->node_->activeInHierarchy();
    }
    // enabledNotified_ remembers which callback came last, so OnEnable and OnDisable alternate
    // however often this runs. It is changed before the callback, so a nested call does not repeat
    // it.
    bool want = active && c->enabled_;
    if (want && !c->enabledNotified_) {
        c->enabledNotified_ = true;
        c->OnEnable();
    } else if (!want && c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
    }
    // Sequences belong to an active node; deactivating it stops them.
    if (!active)
        StopSequences(c);
}

void Scene::UpdateEnabledStateRecursive(Node* n) {
    // A copy of the subtree's components, since the callbacks may add or destroy some; those
    // destroyed on the way are skipped by UpdateEnabledState.
    std::vector<Component*> list;
    n->CollectComponents(list);
    for (Component* c : list)
        UpdateEnabledState(c);
}

void Scene::AddToStepLists(Component* c) {
    unstarted_.push_back(c);
    if (c->steps_ & Component::kUpdateStep)
        updates_.push_back(c);
    if (c->steps_ & Component::kFixedStep)
        fixedUpdates_.push_back(c);
    if (c->steps_ & Component::kGuiStep)
        guis_.push_back(c);
}

void Scene::RunStarts() {
    IterationScope scope(*this);
    // The count is taken up front: components added by a Start are appended and wait for the next
    // call. Access is by index because appending may reallocate the list.
    size_t n = unstarted_.size();
    bool anyStarted = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        // A component that is inactive or not yet loaded stays in the list and is tried again on
        // later calls.
        if (Owns(c) && c->loaded_ && !c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            anyStarted = true;
            c->Start();
        }
    }
    if (anyStarted)
        startedSome_ = listsDirty_ = true;
}

void Scene::RunFixedUpdates() {
    IterationScope scope(*this);
    size_t n = fixedUpdates_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = fixedUpdates_[i];
        if (Owns(c) && c->started_ && c->isActiveAndEnabled())
            c->FixedUpdate();
    }
}

void Scene::RunUpdates() {
    IterationScope scope(*this);
    size_t n = updates_.size();
    for (size_t i = 0; i < n; ++i) {
        // Update requires started_, so a component created during this frame's updates gets its
        // Start first.
        Component* c = updates_[i];
        if (Owns(c) && c->started_ && c->isActiveAndEnabled())
            c->Update();
    }
}

void Scene::RunGui() {
    IterationScope scope(*this);
    size_t n = guis_.size();
    for (size_t i = 0; i < n; ++i) {
        // Unlike the update steps, this one asks only for loaded_, so OnGui can come before Start.
        Component* c = guis_[i];
        if (Owns(c) && c->loaded_ && c->isActiveAndEnabled())
            c->OnGui();
    }
}

void Scene::NotifyPause(bool paused) {
    IterationScope scope(*this);
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        // Disabled components are told too, as long as their node is active.
        Component* c = components_[i];
        if (Owns(c) && c->loaded_ && c->node_->activeInHierarchy())
            c->OnApplicationPause(paused);
    }
}

void Scene::NotifyQuit() {
    IterationScope scope(*this);
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (Owns(c) && c->loaded_ && c->node_->activeInHierarchy())
            c->OnApplicationQuit();
    }
}

// Runs the sequence at once up to its first wait, before returning to the caller. The entry is
// allocated on its own so that its wait slot keeps its address when sequences_ grows meanwhile.
void Scene::StartSequence(Component* owner, Sequence sequence) {
    if (!sequence.valid())
        return;
    auto entry = std::make_unique<RunningSequence>();
    entry->owner = owner;
    // Kept beside the reference, which reads empty once the owner dies, so entries can still be
    // matched to their component.
    entry->ownerRaw = owner;
    entry->sequence = std::move(sequence);
    RunningSequence* raw = entry.get();
    sequences_.push_back(std::move(entry));
    Resume(*raw);
}

void Scene::Resume(RunningSequence& s) {
    // With A awaiting B and B awaiting Seconds, the stored handle is B's, so B continues, not A.
    // The first run has no stored handle and starts the outer sequence.
    std::coroutine_handle<> h = s.wait.resume ? s.wait.resume : s.sequence.handle();
    s.wait.kind = WaitKind::None;
    s.wait.resume = {};
    // A running sequence may start another, which comes through here again; the outer slot and
    // flag are put back afterwards.
    SequenceWait* previous = CurrentSequenceWait();
    SetCurrentSequenceWait(&s.wait);
    bool wasResuming = resuming_;
    resuming_ = true;
    h.resume();
    resuming_ = wasResuming;
    SetCurrentSequenceWait(previous);
}

void Scene::StopSequences(Component* owner) {
    // Frames are freed later, at a point where none of them is executing.
    for (auto& s : sequences_)
        if (s && s->ownerRaw == owner)
            s->owner.reset();
}

void Scene::DropFinishedSequences() {
    // Destroying a coroutine that is still executing is undefined behaviour, so nothing is freed
    // until the outermost Resume has returned.
    if (resuming_)
        return;
    std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) {
        return !s || !s->owner || s->sequence.done();
    });
}

void Scene::ResumeSequences() {
    // Sequences started during this pass have already run to their first wait and are not looked
    // at until the next one.
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        // The slot is null when a resumed sequence had its owner moved to another scene.
        if (!sequences_[i])
            continue;
        RunningSequence& s = *sequences_[i];
        if (!s.owner || s.sequence.done())
            continue;
        bool ready = false;
        switch (s.wait.kind) {
            case WaitKind::NextFrame:
                // Strictly earlier: a wait made in frame 10 is ready in frame 11, not in a second
                // pass of frame 10.
                ready = s.wait.frame < Time::frameCount();
                break;
            case WaitKind::Seconds:
                ready = Time::time() >= s.wait.until;
                break;
            case WaitKind::RealSeconds:
                ready = Time::realtimeSinceStartup() >= s.wait.until;
                break;
            default:
                break;
        }
        if (ready)
            Resume(s);
    }
    DropFinishedSequences();
}

void Scene::ResumeEndOfFrame() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        if (!sequences_[i])
            continue;
        RunningSequence& s = *sequences_[i];
        // Here the same frame counts, so a wait made during frame 10 ends at the close of frame
        // 10. Awaiting again from the resumed code waits for the next pass.
        if (s.owner && !s.sequence.done() && s.wait.kind == WaitKind::EndOfFrame &&
            s.wait.frame <= Time::frameCount())
            Resume(s);
    }
    DropFinishedSequences();
}

void Scene::Destroy(Object* object) {
    if (!object || !object->IsAlive())
        return;
    if (auto* n = dynamic_cast<Node*>(object)) {
        DestroyNode(n);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponent(c);
    }
}

void Scene::Destroy(Object* object, float seconds) {
    if (!object || !object->IsAlive())
        return;
    if (seconds <= 0.0f)
        return Destroy(object);
    // Held as a reference, so an object destroyed earlier by other means is simply dropped. At
    // time 10, a delay of 2.5 falls due at 12.5.
    delayed_.push_back({Ref<Object>(object), Time::time() + seconds});
}

void Scene::DestroyComponent(Component* c) {
    if (c->destroyed_)
        return;
    ++structure_;
    listsDirty_ = true;
    c->destroyed_ = true;
    c->MarkDead();
    StopSequences(c);
    Node* n = c->node_;
    for (auto it = n->components_.begin(); it != n->components_.end(); ++it) {
        if (it->get() == c) {
            // Ownership moves here instead of ending, because the step lists still hold raw
            // pointers to the component until the flush.
            deadComponents_.push_back(std::move(*it));
            n->components_.erase(it);
            break;
        }
    }
}

void Scene::DestroyNode(Node* n) {
    if (n->destroyed_)
        return;
    ++structure_;
    listsDirty_ = true;
    std::vector<Component*> list;
    n->CollectComponents(list);
    n->MarkDeadRecursive();
    for (Component* c : list)
        StopSequences(c);
    // Top-level nodes have no parent_; the hidden root owns them.
    Node* owner = n->parent_ ? n->parent_ : root_.get();
    if (auto owned = owner->Detach(n))
        deadNodes_.push_back(std::move(owned));
}

// Call it outside the step loops: it shortens the lists that they walk by index up to a count
// taken earlier.
void Scene::FlushDestroyed() {
    for (auto it = delayed_.begin(); it != delayed_.end();) {
        if (!it->object) {
            it = delayed_.erase(it);
        } else if (Time::time() >= it->at) {
            Object* o = it->object.get();
            it = delayed_.erase(it);
            Destroy(o);
        } else {
            ++it;
        }
    }
    DropFinishedSequences();
    CompactLists();
    // Destroy steps may destroy more objects; keep going until nothing is left.
    while (!deadNodes_.empty() || !deadComponents_.empty()) {
        // The batch is moved to locals, so objects destroyed by the callbacks below gather in the
        // emptied members for the next round. The locals free this batch when the round ends.
        auto nodes = std::move(deadNodes_);
        auto comps = std::move(deadComponents_);
        deadNodes_.clear();
        deadComponents_.clear();
        std::vector<Component*> dying;
        for (auto& c : comps)
            dying.push_back(c.get());
        for (auto& n : nodes)
            n->CollectComponents(dying);
        // Must come before the batch is freed, as it reads destroyed_ through the raw pointers it
        // removes. pendingLoad_ is not covered by it and is purged separately.
        CompactLists();
        std::erase_if(pendingLoad_, [](const Component* c) { return c->destroyed_; });
        for (Component* c : dying) {
            if (c->enabledNotified_) {
                c->enabledNotified_ = false;
                c->OnDisable();
            }
            if (c->loaded_)
                c->OnDestroy();
        }
        DropFinishedSequences();
    }
}

void Scene::Close() {
    if (closing_)
        return;
    FlushDestroyed();
    // From here UpdateEnabledState returns early, so nothing loads or gets enabled during the
    // teardown.
    closing_ = true;
    for (auto& s : sequences_)
        if (s)
            s->owner.reset();
    sequences_.clear();
    // A copy, because the callbacks may add components to the list.
    std::vector<Component*> all = components_;
    for (Component* c : all) {
        if (c->destroyed_)
            continue;
        if (c->enabledNotified_) {
            c->enabledNotified_ = false;
            c->OnDisable();
        }
        if (c->loaded_)
            c->OnDestroy();
    }
    sequences_.clear();
    components_.clear();
    unstarted_.clear();
    updates_.clear();
    fixedUpdates_.clear();
    guis_.clear();
    pendingLoad_.clear();
    delayed_.clear();
    deadNodes_.clear();
    deadComponents_.clear();
    // Replacing the root frees the remaining nodes, after the lists pointing at their components
    // were emptied. The scene is left empty but usable.
    root_.reset(new Node(this, "<root>"));
    closing_ = false;
}

void Scene::MoveNodeTo(Node* node, Scene& target) {
    if (!node || node->scene_ != this || &target == this)
        return;
    while (node->parent_)
        node = node->parent_;  // only whole top-level subtrees move
    std::unique_ptr<Node> owned = root_->Detach(node);
    if (!owned)
        return;
    ++structure_;
    ++target.structure_;
    listsDirty_ = true;
    std::vector<Component*> list;
    node->CollectComponents(list);
    node->SetSceneRecursive(&target);
    target.root_->children_.push_back(std::move(owned));
    // The moved components stay in this scene's lists until the end of the frame (loops may be
    // walking them by index; they skip components of other scenes), and join the target's now.
    for (Component* c : list) {
        target.components_.push_back(c);
        target.AddToStepLists(c);
    }
    target.SortComponents();
    auto moving = [&](const Component* c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    // Only the pointer moves, so a sequence that is moving its own owner keeps a valid wait slot
    // while it runs.
    for (auto& s : sequences_) {
        if (s && moving(s->ownerRaw))
            target.sequences_.push_back(std::move(s));
    }
    // While a sequence is being resumed the empty slots stay, since erasing them would shift
    // entries under the resuming loop.
    if (!resuming_)
        std::erase_if(sequences_, [](const std::unique_ptr<RunningSequence>& s) { return !s; });
}

void Scene::SortComponents() {
    // Reordering during a walk could make it skip or repeat components, so CompactLists does the
    // sort later.
    if (iterating_ > 0) {
        needsSort_ = true;
        return;
    }
    needsSort_ = false;
    ++structure_;
    auto byOrder = [](const Component* a, const Component* b) { return a->order_ < b->order_; };
    for (auto* list : {&components_, &unstarted_, &updates_, &fixedUpdates_, &guis_})
        std::stable_sort(list->begin(), list->end(), byOrder);
}

void Scene::CompactLists() {
    if (!listsDirty_ && !needsSort_)
        return;
    ++structure_;
    listsDirty_ = false;
    auto gone = [this](const Component* c) { return !Owns(c); };
    std::erase_if(components_, gone);
    std::erase_if(updates_, gone);
    std::erase_if(fixedUpdates_, gone);
    std::erase_if(guis_, gone);
    // Started components leave only the start list, and the extra test is needed only after a
    // RunStarts that started something.
    if (startedSome_) {
        startedSome_ = false;
        std::erase_if(unstarted_, [this](const Component* c) { return !Owns(c) || c->started_; });
    } else {
        std::erase_if(unstarted_, gone);
    }
    if (needsSort_)
        SortComponents();
}

}  // namespace engine
