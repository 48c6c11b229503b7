/*
 * Draws a node's turn as a short glide although the node itself has already turned, and a refused
 * turn as a brief tilt out and back. Turned and Refused set up the motion and call Show, which
 * hides the cubes' renderers and puts drawn copies in their place. Update then advances both
 * clocks and moves the copies, until Finish removes them and shows the real cubes again.
 */
#include "core/TurnEasing.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/anim/AnimationClip.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"

namespace game {
namespace {

constexpr float kPi = 3.14159265f;

}  // namespace

TurnEasing* TurnEasing::On(engine::Node* root) {
    if (!root)
        return nullptr;
    if (auto* easing = root->GetComponent<TurnEasing>())
        return easing;
    return root->AddComponent<TurnEasing>();
}

// The result is an extra rotation on top of the node's real one. It shrinks from turnFrom_ to
// none, while the nudge follows half a sine wave: 0 at the start, the full angle at n = 0.5 and 0
// again at n = 1.
glm::quat TurnEasing::drawnTurn() const {
    const float e = engine::EaseOutCubic(turnElapsed_ / kTurnSeconds);
    const glm::quat turn = glm::slerp(turnFrom_, glm::quat(1, 0, 0, 0), e);
    const float n = std::clamp(nudgeElapsed_ / kNudgeSeconds, 0.0f, 1.0f);
    const float nudge = nudgeDegrees_ * std::sin(kPi * n);
    return glm::angleAxis(glm::radians(nudge), nudgeAxis_) * turn;
}

// Call this after the node has its new pose, passing the pose it had before; the difference
// between the two is what gets drawn.
void TurnEasing::Turned(const glm::quat& fromRotation, const glm::vec3& fromPosition) {
    engine::Node* root = node();
    // From where the piece is drawn now: a turn still being drawn goes on from its pose.
    const glm::vec3 drawnRoot =
        fromPosition + shiftFrom_ * (1.0f - engine::EaseOutCubic(turnElapsed_ / kTurnSeconds));
    // Must run before the clocks are reset, because drawnTurn() reads them. After a real turn from
    // 0 to 90 degrees, turnFrom_ is -90 degrees, so the first drawn pose is still the old one.
    turnFrom_ = glm::normalize(drawnTurn() * fromRotation * glm::inverse(root->rotation()));
    shiftFrom_ = drawnRoot - root->position();
    turnElapsed_ = 0.0f;
    // A nudge under way is already part of turnFrom_; ending its clock keeps it from being applied
    // twice.
    nudgeElapsed_ = kNudgeSeconds;
    Show();
}

void TurnEasing::Refused(const glm::vec3& axis, float degrees) {
    // A zero axis has no direction and cannot be normalized.
    if (glm::length(axis) <= 0.0f)
        return;
    nudgeAxis_ = glm::normalize(axis);
    // Only the sign of `degrees` counts; the size of the tilt is fixed.
    nudgeDegrees_ = degrees > 0.0f ? kNudgeDegrees : -kNudgeDegrees;
    nudgeElapsed_ = 0.0f;
    Show();
}

void TurnEasing::Show() {
    // Copies from a motion still running are reused. The real renderers are disabled by then, so a
    // new search would skip them.
    if (copies_.empty()) {
        std::vector<engine::MeshRenderer*> renderers;
        node()->GetComponentsInChildren(renderers);
        for (engine::MeshRenderer* r : renderers) {
            if (!r->enabled() || !r->sharedMaterial())
                continue;
            engine::Node* copy = scene()->CreateNode("DrawnCube");
            auto* drawn = copy->AddComponent<engine::MeshRenderer>(r->mesh(), r->sharedMaterial());
            drawn->castShadows = r->castShadows;
            drawn->receiveShadows = r->receiveShadows;
            drawn->layer = r->layer;
            drawn->keepsMoving = true;
            drawn->showsThrough = r->showsThrough;
            r->SetEnabled(false);
            copies_.push_back({r, copy});
        }
    }
    Place();
}

void TurnEasing::Place() {
    const engine::Node* root = node();
    const glm::vec3 pivot = root->position();
    const glm::quat turn = drawnTurn();
    const glm::vec3 shift = shiftFrom_ * (1.0f - engine::EaseOutCubic(turnElapsed_ / kTurnSeconds));
    for (const Copy& c : copies_) {
        engine::MeshRenderer* hidden = c.hidden.get();
        engine::Node* drawn = c.drawn.get();
        // Either half of a pair may be gone before the motion ends.
        if (!hidden || !drawn)
            continue;
        const engine::Node* cube = hidden->node();
        // Swings the cube's offset around the root: with a 90 degree turn about z, an offset of
        // (1, 0, 0) is drawn at (0, 1, 0).
        drawn->SetPosition(pivot + shift + turn * (cube->position() - pivot));
        drawn->SetRotation(turn * cube->rotation());
        drawn->SetLocalScale(cube->lossyScale());
    }
}

void TurnEasing::Update() {
    if (copies_.empty())
        return;
    const float dt = engine::Time::deltaTime();
    // Each clock stops at its own end, so the shorter motion rests there while the other finishes.
    turnElapsed_ = std::min(turnElapsed_ + dt, kTurnSeconds);
    nudgeElapsed_ = std::min(nudgeElapsed_ + dt, kNudgeSeconds);
    if (turnElapsed_ >= kTurnSeconds && nudgeElapsed_ >= kNudgeSeconds)
        Finish();
    else
        Place();
}

void TurnEasing::Finish() {
    for (const Copy& c : copies_) {
        if (engine::MeshRenderer* hidden = c.hidden.get())
            hidden->SetEnabled(true);
        if (engine::Node* drawn = c.drawn.get())
            engine::Destroy(drawn);
    }
    copies_.clear();
    turnFrom_ = glm::quat(1, 0, 0, 0);
    shiftFrom_ = glm::vec3(0.0f);
}

// Keeps the copies from outliving this component and shows the cubes that still exist.
void TurnEasing::OnDestroy() {
    Finish();
}

}  // namespace game
