/*
 * Keeps a tree of nodes, each holding a local transform, and derives world transforms from the
 * chain of parents. Changes to a local transform stamp a new version, and the cached world matrix
 * is rebuilt only when a later read finds its versions out of date. Top-level nodes are owned by
 * the scene's hidden root but have a null parent_, so upward walks end before that root. Changes
 * of active state are passed to the scene, which updates the components below.
 */
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

namespace engine {
namespace {
float Wrap360(float degrees) {
    // fmod keeps the sign of its input: -390 gives -30 here, which the next step turns into 330.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    return d;
}

glm::quat EulerToQuat(const glm::vec3& degrees) {
    // z first, then x, then y, each about the fixed world axes.
    glm::quat qx = glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm stores columns first, so this swaps the indices to read as row, column.
    auto r = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the element slightly past 1, where asin would give NaN.
    float sx = std::clamp(-r(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(r(0, 2), r(2, 2));
        z = std::atan2(r(1, 0), r(1, 1));
    } else {
        // With x at 90 or -90 degrees, y and z turn about the same line and only their combination
        // is left. z is fixed at 0 and y takes all of it: x 90, y 50, z 20 reads back as 90, 30,
        // 0.
        z = 0.0f;
        y = std::atan2(-r(2, 0), r(0, 0));
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}
}  // namespace

Node::Node(Scene* scene, std::string name) : Object(std::move(name)), scene_(scene) {}

Node::~Node() {
    // Children and components go with the node; their references read empty from here on.
    components_.clear();
    children_.clear();
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_)
        out.push_back(c.get());
    return out;
}

Node* Node::child(int index) const {
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int Node::siblingIndex() const {
    // A top-level node has no parent_, so its order is looked up in the hidden root's list.
    const Node* owner = parent_ ? parent_ : (scene_ ? scene_->root_.get() : nullptr);
    if (!owner)
        return 0;
    for (size_t i = 0; i < owner->children_.size(); ++i)
        if (owner->children_[i].get() == this)
            return static_cast<int>(i);
    return 0;
}

Node* Node::Find(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name() == name)
            return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over the second child itself.
        if (Node* n = c->Find(name))
            return n;
    }
    return nullptr;
}

Node* Node::AddChild(std::string name) {
    // The constructor is private, so make_unique could not call it.
    auto child = std::unique_ptr<Node>(new Node(scene_, std::move(name)));
    child->parent_ = (this == scene_->root_.get()) ? nullptr : this;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    return raw;
}

std::unique_ptr<Node> Node::Detach(Node* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Ownership is taken out before the erase, which would otherwise free the child. Its
            // parent_ is left for the caller to update.
            std::unique_ptr<Node> owned = std::move(*it);
            children_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this || !scene_)
        return;
    for (Node* p = newParent; p; p = p->parent_)
        if (p == this)
            return;  // would make a cycle
    // World values must be read before parent_ changes, since they are computed through it.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    bool wasActive = activeInHierarchy();
    Node* owner = parent_ ? parent_ : scene_->root_.get();
    std::unique_ptr<Node> self = owner->Detach(this);
    if (!self)
        return;
    Node* target = newParent ? newParent : scene_->root_.get();
    parent_ = newParent;
    Moved();
    target->children_.push_back(std::move(self));
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // Undoes the new parent's scale per axis: world scale 6 under a parent of scale 2 gives
        // local 3. The lower bound avoids dividing by zero.
        localScale_ = ws / glm::max(ps, glm::vec3(1e-6f));
        Moved();
    }
    if (wasActive != activeInHierarchy())
        scene_->UpdateEnabledStateRecursive(this);
}

bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_ || n->destroyed_)
            return false;
    return true;
}

void Node::SetActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    if (scene_)
        scene_->UpdateEnabledStateRecursive(this);
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
    Moved();
}
glm::vec3 Node::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}

glm::mat4 Node::localMatrix() const {
    // translate * rotate * scale, built directly.
    glm::mat3 r = glm::mat3_cast(localRotation_);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
    m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
    m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

uint64_t Node::worldVersion() const {
    // Asking the parent first also refreshes its world_, which is why the rebuild below can read
    // that directly. If the parent moves when the clock is at 12, its local version becomes 13,
    // its world version 14, and this node, seeing a new parent version, rebuilds as 15.
    const uint64_t parent = parent_ ? parent_->worldVersion() : 0;
    if (worldVersion_ == 0 || worldOfLocal_ != localVersion_ || worldOfParent_ != parent) {
        world_ = parent_ ? parent_->world_ * localMatrix() : localMatrix();
        worldOfLocal_ = localVersion_;
        worldOfParent_ = parent;
        worldVersion_ = ++transformClock_;
    }
    return worldVersion_;
}

glm::mat4 Node::worldMatrix() const {
    worldVersion();
    return world_;
}

glm::vec3 Node::position() const {
    return parent_ ? glm::vec3(parent_->worldMatrix() * glm::vec4(localPosition_, 1.0f))
                   : localPosition_;
}

glm::quat Node::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

glm::vec3 Node::lossyScale() const {
    // Multiplies per axis and ignores rotation, so it is only approximate when a rotated node sits
    // under an unevenly scaled parent.
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Node::SetPosition(const glm::vec3& world) {
    // The parent's matrix is inverted, so no ancestor may have a zero scale on any axis.
    localPosition_ =
        parent_ ? glm::vec3(glm::affineInverse(parent_->worldMatrix()) * glm::vec4(world, 1))
                : world;
    Moved();
}

void Node::SetRotation(const glm::quat& world) {
    localRotation_ = parent_ ? glm::inverse(parent_->rotation()) * world : world;
    Moved();
}

glm::vec3 Node::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Node::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Node::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(worldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(glm::affineInverse(worldMatrix()) * glm::vec4(world, 1.0f));
}

void Node::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    // The axis may have any length except zero, which cannot be normalized.
    glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Node::Rotate(const glm::vec3& eulerDegrees) {
    // Multiplying on the right turns about the node's own axes; on the left it would turn about
    // the parent's.
    localRotation_ = localRotation_ * EulerToQuat(eulerDegrees);
    Moved();
}

void Node::Attach(std::unique_ptr<Component> component, unsigned steps) {
    Component* raw = component.get();
    // The node and step bits are set before the scene is handed the component. A class overriding
    // Update and OnGui arrives with 1 | 4 = 5.
    raw->node_ = this;
    raw->steps_ = steps;
    components_.push_back(std::move(component));
    if (scene_)
        scene_->Register(raw);
}

bool Node::IsUsable(const Component* c) {
    return !c->destroyed_;
}

// Repoints the nodes only; component registrations are not touched here.
void Node::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_)
        c->SetSceneRecursive(scene);
}

void Node::CollectComponents(std::vector<Component*>& out) {
    for (auto& c : components_)
        out.push_back(c.get());
    for (auto& ch : children_)
        ch->CollectComponents(out);
}

// Frees nothing: it empties every reference to the subtree while the memory stays valid until its
// owner releases it.
void Node::MarkDeadRecursive() {
    destroyed_ = true;
    MarkDead();
    for (auto& c : components_) {
        c->destroyed_ = true;
        c->MarkDead();
    }
    for (auto& ch : children_)
        ch->MarkDeadRecursive();
}

}  // namespace engine
