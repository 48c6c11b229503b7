#pragma once
// A simple particle emitter at its node. While it plays it emits `burst` particles at once and
// then `rate` per second for `duration` seconds (again and again when `loop`). Particles fly
// from the node's position in world space with a random direction inside a cone around the
// node's up axis, fall with `gravity`, and shrink and fade from the start to the end values
// over their lifetime. Simulated with game time in the per-frame step; the renderer draws
// `particles()` as round camera-facing particles.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class ParticleSystem : public Component {
  public:
    struct Particle {
        glm::vec3 position{0.0f};
        glm::vec3 velocity{0.0f};
        float age = 0.0f;
        float lifetime = 1.0f;
    };

    float duration = 1.0f;  // seconds of emission per cycle
    bool loop = false;
    bool playOnStart = true;
    int burst = 0;                // particles at the start of each cycle
    float rate = 10.0f;           // particles per second during a cycle
    float lifetime = 1.0f;        // seconds
    float speed = 2.0f;           // units per second
    float spreadDegrees = 30.0f;  // half-angle of the cone around the node's up axis
    glm::vec3 gravity{0.0f, -4.0f, 0.0f};
    float startSize = 0.2f, endSize = 0.05f;
    glm::vec4 startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    int maxParticles = 256;
    int layer = 0;

    void Start() override;
    void Update() override;

    // Starts a new emission cycle (live particles carry on).
    void Play();
    // Ends emission; live particles finish their lives.
    void Stop();
    // Removes every live particle.
    void Clear() { particles_.clear(); }
    // Emits `count` particles now.
    void Emit(int count);

    bool isEmitting() const { return emitting_; }
    // Emitting or with live particles.
    bool isPlaying() const { return emitting_ || !particles_.empty(); }
    // Not emitting and no particle left: the effect is over.
    bool isStopped() const { return !isPlaying(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Appends the live particles, sized and coloured by age, for drawing.
    void Collect(std::vector<ParticleInstance>& out) const;
    // Advances the simulation by `dt` seconds (the per-frame step calls it with the frame time).
    void Simulate(float dt);

  private:
    std::vector<Particle> particles_;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float owed_ = 0.0f;  // fraction of a particle carried to the next step
};

}  // namespace engine
