/*
 * Simulate ages and moves the live particles, drops the expired ones and only then emits, so new
 * particles can take the places freed under maxParticles and start at age 0. Play and Simulate
 * decide how many are due, and Emit creates them. Speed and lifetime are fixed at birth, while
 * gravity, sizes and colours are read anew and so also change particles already in flight.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/Node.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace engine {

void ParticleSystem::Start() {
    if (playOnStart)
        Play();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::Play() {
    emitting_ = true;
    cycleTime_ = 0.0f;
    owed_ = 0.0f;
    Emit(burst);
}

void ParticleSystem::Stop() {
    emitting_ = false;
}

void ParticleSystem::Emit(int count) {
    if (!node())
        return;
    const glm::vec3 origin = node()->position();
    const glm::quat turn = node()->rotation();
    const float spread = glm::radians(std::clamp(spreadDegrees, 0.0f, 180.0f));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // A direction in the cone: polar angle up to `spread`, uniform about the axis.
        const float cosTheta = 1.0f - Random::Value() * (1.0f - std::cos(spread));
        // Rounding can push the difference just below zero, where the square root would give NaN.
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, 6.2831853f);
        const glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
        Particle p;
        p.position = origin;
        p.velocity = turn * local * speed;
        // Keeps the division by lifetime in Collect defined when the setting is 0.
        p.lifetime = std::max(lifetime, 1e-3f);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!emitting_)
        return;
    const float left = std::max(0.0f, duration - cycleTime_);
    // Emission time ends with the cycle, however long the step. At rate 10 and steps of 0.016 s,
    // owed_ grows by 0.16 and reaches 1.12 on the seventh: one particle is emitted and 0.12 is
    // carried over.
    owed_ += rate * std::min(dt, left);
    const int count = static_cast<int>(owed_);
    owed_ -= static_cast<float>(count);
    Emit(count);
    cycleTime_ += dt;
    if (cycleTime_ >= duration) {
        if (loop) {
            cycleTime_ = 0.0f;
            Emit(burst);
        } else {
            emitting_ = false;
        }
    }
}

void ParticleSystem::Collect(std::vector<ParticleInstance>& out) const {
    for (const Particle& p : particles_) {
        // Halfway through its life, a particle going from size 0.2 to 0.05 is drawn at 0.125.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        ParticleInstance inst;
        inst.position = p.position;
        inst.size = startSize + (endSize - startSize) * t;
        inst.color = startColor + (endColor - startColor) * t;
        inst.layer = layer;
        out.push_back(inst);
    }
}

}  // namespace engine
