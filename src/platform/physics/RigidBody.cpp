/*
 * Ties a node to a Bullet rigid body. Loading queues the component, the next physics step builds
 * the body from the node's pose, and after each step the simulated pose is written back to the
 * node. Until the body exists, pushes and velocities gather in pending fields, which become its
 * starting motion; afterwards the same calls wake the body and act on it directly.
 */
#include "platform/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>
#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {
namespace {

btVector3 ToBt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

// The comparison is exact, so a tiny rounding error counts as a transform; callers then just use
// the node's world values.
bool Untransformed(const Node* n) {
    return n->localPosition() == glm::vec3(0.0f) && n->localScale() == glm::vec3(1.0f) &&
           n->localRotation() == glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// True when no ancestor moves, turns or scales its children, so local values are world values.
bool AncestorsUntransformed(const Node* n) {
    for (const Node* p = n->parent(); p; p = p->parent())
        if (!Untransformed(p))
            return false;
    return true;
}

}  // namespace

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    // A body that is not in the world leaves it alone: no world is made while things end.
    if (queued_ || body_)
        PhysicsWorld::instance().Remove(this);
}

void RigidBody::Load() {
    PhysicsWorld::EnsureInstalled();
    PhysicsWorld::instance().Add(this);
}

glm::vec3 RigidBody::WorldPosition() const {
    return AncestorsUntransformed(node()) ? node()->localPosition() : node()->position();
}

// Measured once and cached, so later changes of scale or collider size are not picked up. Size (2,
// 1, 1) at scale 0.5 gives (0.5, 0.25, 0.25); the floor keeps a flat box from having zero
// thickness.
const glm::vec3& RigidBody::HalfExtents() {
    if (!extentsKnown_) {
        extentsKnown_ = true;
        const glm::vec3 scale =
            AncestorsUntransformed(node()) ? node()->localScale() : node()->lossyScale();
        if (!collider && !unitBox)
            collider = GetComponent<BoxCollider>();
        const glm::vec3 size = collider ? collider->size : glm::vec3(1.0f);
        halfExtents_ = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(0.001f));
    }
    return halfExtents_;
}

void RigidBody::OnDestroy() {
    PhysicsWorld::instance().Remove(this);
}

void RigidBody::CreateBody() {
    if (body_ || !node())
        return;
    PhysicsWorld& physics = PhysicsWorld::instance();
    btCollisionShape* shape = physics.BoxShape(HalfExtents());
    // Bullet treats zero mass as a static body, so the mass stays above zero; velocity() uses the
    // same floor to give matching results.
    const float m = std::max(mass, 0.0001f);
    btVector3 inertia(0, 0, 0);
    shape->calculateLocalInertia(m, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(m, nullptr, shape, inertia);
    const glm::vec3 p = node()->position();
    const glm::quat q = node()->rotation();
    // Bullet's quaternion takes w last, glm's takes it first.
    info.m_startWorldTransform = btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBt(p));
    info.m_linearDamping = 0.05f;
    info.m_angularDamping = 0.05f;
    body_ = std::make_unique<btRigidBody>(info);
    physics.world().addRigidBody(body_.get());
    // Must follow addRigidBody, which gives the body the world's gravity.
    if (!useGravity)
        body_->setGravity(btVector3(0, 0, 0));
    glm::vec3 v = velocitySet_ ? pendingVelocity_ : glm::vec3(0.0f);
    // With mass 2, a kept impulse of 4 and a velocity change of 1 add 4 / 2 + 1 = 3 to the
    // starting velocity.
    v += pendingImpulse_ / m + pendingVelocityChange_;
    body_->setLinearVelocity(ToBt(v));
    body_->applyTorqueImpulse(ToBt(pendingTorqueImpulse_));
    pendingImpulse_ = pendingTorqueImpulse_ = pendingVelocityChange_ = glm::vec3(0.0f);
    velocitySet_ = false;
}

void RigidBody::DestroyBody() {
    if (!body_)
        return;
    // The Bullet world holds a plain pointer, so the body leaves it before being freed.
    PhysicsWorld::instance().world().removeRigidBody(body_.get());
    body_.reset();
}

void RigidBody::WritePose() {
    if (!body_ || !node())
        return;
    const btTransform& t = body_->getWorldTransform();
    const btQuaternion r = t.getRotation();
    node()->SetPosition(ToGlm(t.getOrigin()));
    node()->SetRotation(glm::quat(r.w(), r.x(), r.y(), r.z()));
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    if (mode == ForceMode::VelocityChange) {
        if (body_) {
            body_->activate();
            body_->setLinearVelocity(body_->getLinearVelocity() + ToBt(force));
        } else {
            pendingVelocityChange_ += force;
        }
        return;
    }
    // A force of 50 over a step of 0.02 becomes an impulse of 1.
    const glm::vec3 impulse = mode == ForceMode::Force ? force * Time::fixedDeltaTime() : force;
    if (body_) {
        body_->activate();
        body_->applyCentralImpulse(ToBt(impulse));
    } else {
        pendingImpulse_ += impulse;
    }
}

void RigidBody::AddExplosionForce(float force, const glm::vec3& centre, float radius,
                                  ForceMode mode) {
    // Written as a negation so that a NaN radius is refused too; the falloff below divides by the
    // radius.
    if (!node() || !(radius > 0.0f))
        return;
    const glm::vec3 p = body_ ? ToGlm(body_->getWorldTransform().getOrigin()) : WorldPosition();
    // The body's point nearest to the centre (its box taken along the world axes).
    const glm::vec3& h = HalfExtents();
    // A centre inside the box is its own nearest point: the distance is 0, the push has full
    // strength, and its direction falls back to the line from the centre to the body's position.
    const glm::vec3 nearest = glm::clamp(centre, p - h, p + h);
    const float distance = glm::length(nearest - centre);
    if (distance > radius)
        return;
    glm::vec3 dir = nearest - centre;
    if (glm::length(dir) < 1.0e-6f)
        dir = p - centre;
    dir = glm::length(dir) < 1.0e-6f ? glm::vec3(0, 1, 0) : glm::normalize(dir);
    // With radius 4 and distance 1, three quarters of the force remains.
    const glm::vec3 push = dir * force * (1.0f - distance / radius);
    const glm::vec3 arm = nearest - p;
    // This mode ignores the arm, so it adds no spin.
    if (mode == ForceMode::VelocityChange) {
        AddForce(push, ForceMode::VelocityChange);
        return;
    }
    const glm::vec3 impulse = mode == ForceMode::Force ? push * Time::fixedDeltaTime() : push;
    if (body_) {
        body_->activate();
        body_->applyImpulse(ToBt(impulse), ToBt(arm));
    } else {
        pendingImpulse_ += impulse;
        // The same turning effect applyImpulse would give at that arm, kept until the body exists.
        pendingTorqueImpulse_ += glm::cross(arm, impulse);
    }
}

glm::vec3 RigidBody::velocity() const {
    if (body_)
        return ToGlm(body_->getLinearVelocity());
    const float m = std::max(mass, 0.0001f);
    return (velocitySet_ ? pendingVelocity_ : glm::vec3(0.0f)) + pendingImpulse_ / m +
           pendingVelocityChange_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    if (body_) {
        body_->activate();
        body_->setLinearVelocity(ToBt(v));
    } else {
        pendingVelocity_ = v;
        velocitySet_ = true;
        // The new velocity replaces earlier linear pushes, while the kept spin stays, as it does
        // for a live body.
        pendingImpulse_ = pendingVelocityChange_ = glm::vec3(0.0f);
    }
}

glm::vec3 RigidBody::angularVelocity() const {
    // Spin still waiting for the body to join reads as zero here.
    return body_ ? ToGlm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

}  // namespace engine
