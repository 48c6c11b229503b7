#pragma once
// A scene node: name, active flag, parent, ordered children, local transform and components.
// Nodes own their children and components; the scene owns its top-level nodes.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Object.h"

namespace engine {
class Component;
namespace detail {
// Whether T (or a base between it and Component) declares the step. A step it cannot name
// (declared private) counts as overridden.
template <typename T, typename = void>
struct OverridesUpdate : std::true_type {};
template <typename T>
struct OverridesUpdate<T, std::void_t<decltype(&T::Update)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::Update), void (Component::*)()>> {};
template <typename T, typename = void>
struct OverridesFixedUpdate : std::true_type {};
template <typename T>
struct OverridesFixedUpdate<T, std::void_t<decltype(&T::FixedUpdate)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>> {};
template <typename T, typename = void>
struct OverridesOnGui : std::true_type {};
template <typename T>
struct OverridesOnGui<T, std::void_t<decltype(&T::OnGui)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>> {};
}  // namespace detail
}  // namespace engine

namespace engine {

class Component;
class Scene;

class Node : public Object {
  public:
    ~Node() override;

    Scene* scene() const { return scene_; }
    Node* parent() const { return parent_; }

    // A snapshot of the direct children in order; safe to iterate while destroying them.
    std::vector<Node*> children() const;
    int childCount() const { return static_cast<int>(children_.size()); }
    Node* child(int index) const;
    int siblingIndex() const;
    // First direct or indirect child with that name, or nullptr.
    Node* Find(const std::string& name) const;

    // Makes a new child node at the end of the children.
    Node* AddChild(std::string name);
    // Moves this node under `newParent` (nullptr = top level of its scene). With keepWorld the
    // world position, rotation and scale stay where they were.
    void SetParent(Node* newParent, bool keepWorld = true);

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Local transform, relative to the parent.
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        Moved();
    }
    void SetLocalRotation(const glm::quat& q) {
        localRotation_ = q;
        Moved();
    }
    void SetLocalScale(const glm::vec3& s) {
        localScale_ = s;
        Moved();
    }
    // Euler angles in degrees, applied z, then x, then y (yaw last), as the game's authors expect.
    void SetLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;

    // World transform.
    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& world);
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::mat4 localMatrix() const;
    // Kept from call to call while neither this node nor any above it moved.
    glm::mat4 worldMatrix() const;
    // Changes whenever the world matrix does (and only then, give or take a move that ends
    // where it began): what depends on where a node stands is worked out again only then.
    uint64_t worldVersion() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    // Turns the node about a world axis through a world point (degrees).
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    // Turns the node by Euler degrees about its own axes.
    void Rotate(const glm::vec3& eulerDegrees);
    void Translate(const glm::vec3& delta) {
        localPosition_ += delta;
        Moved();
    }

    // Components. T is constructed with args; its Load runs at once unless the scene is being
    // built or a template is being instantiated (then it runs when that is complete).
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned), StepsOf<T>());
        return raw;
    }
    template <typename T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsUsable(c.get()))
                return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsUsable(c.get()))
                out.push_back(t);
        return out;
    }
    // This node first, then its children depth-first. Inactive nodes are included.
    template <typename T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>())
            return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>())
                return t;
        return nullptr;
    }
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && IsUsable(c.get()))
                out.push_back(t);
        for (auto& ch : children_)
            ch->GetComponentsInChildren<T>(out);
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>())
                return t;
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    // The i-th component (in the order they were added), or nullptr.
    Component* component(int i) const {
        return i >= 0 && i < componentCount() ? components_[static_cast<size_t>(i)].get() : nullptr;
    }

  private:
    friend class Scene;
    friend class Component;
    Node(Scene* scene, std::string name);
    void Attach(std::unique_ptr<Component> component, unsigned steps);
    template <typename T>
    static constexpr unsigned StepsOf() {
        return (detail::OverridesUpdate<T>::value ? 1u : 0u) |
               (detail::OverridesFixedUpdate<T>::value ? 2u : 0u) |
               (detail::OverridesOnGui<T>::value ? 4u : 0u);
    }
    static bool IsUsable(const Component* c);
    std::unique_ptr<Node> Detach(Node* child);
    void SetSceneRecursive(Scene* scene);
    void CollectComponents(std::vector<Component*>& out);
    void MarkDeadRecursive();

    Scene* scene_ = nullptr;
    Node* parent_ = nullptr;
    bool active_ = true;
    bool destroyed_ = false;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    // The local transform changed: the world matrix is worked out again when next asked.
    void Moved() { localVersion_ = ++transformClock_; }
    // Versions come from one clock, so a new parent never has the version the old one had.
    static inline uint64_t transformClock_ = 0;
    uint64_t localVersion_ = ++transformClock_;
    mutable glm::mat4 world_{1.0f};
    mutable uint64_t worldVersion_ = 0;   // 0: not worked out yet
    mutable uint64_t worldOfLocal_ = 0;   // the local version and parent world version it
    mutable uint64_t worldOfParent_ = 0;  // was worked out from
};

}  // namespace engine
