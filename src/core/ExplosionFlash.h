#pragma once
// The look of a bomb's blast, built when it starts and gone after `duration`: a bright flash
// facing the camera, a fireball that swells and cools, a shock ring over the bomb's layer, smoke
// that rises, debris of cubes that fly out under gravity, tumble and fade, and a flash of the
// scene's light (BlastLight). The camera's shake is the field's (CameraShake).
// Look only: the rules never wait for it. It takes the same ten directions from the game's
// random sequence as it always has, drawn or not, so the pieces that follow (and recorded
// replays) stay the same; everything else comes from its own generator. In a run that draws
// nothing it builds nothing and leaves at once.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ExplosionFlash : public engine::Component {
  public:
    void Start() override;
    void Update() override;

    // The blast's radius in cells: the fireball and the ring grow with it.
    int radius = 1;
    // The colour of the bomb's shell, which part of the debris takes.
    glm::vec4 shellColor{0.16f, 0.16f, 0.2f, 1.0f};
    float duration = 1.5f;
    float age = 0.0f;

    // Draws taken from the game's random sequence at the start.
    static constexpr int kGameDraws = 10;
    // Debris cubes at the normal and high quality settings; half at low.
    static constexpr int kDebris = 28;

  private:
    struct Debris {
        engine::Ref<engine::Node> node;
        engine::Ref<engine::MeshRenderer> renderer;
        glm::vec3 velocity;
        glm::vec3 spin;  // degrees per second about each axis
        float size;
        float lifetime;
    };
    struct Puff {
        engine::Ref<engine::SpriteRenderer> sprite;
        glm::vec3 drift;
        float delay;
    };
    void Build(const std::vector<glm::vec3>& directions);

    std::vector<Debris> debris_;
    std::vector<Puff> smoke_;
    // Balls of fire, the first at the centre, the others bulging out around it: together a
    // billowing fireball rather than one smooth ball.
    struct Lobe {
        engine::Ref<engine::MeshRenderer> renderer;
        glm::vec3 offset;  // at the fireball's full size
        float size;        // share of the fireball's full size
        float heat;        // how much later it cools
    };
    std::vector<Lobe> fireball_;
    engine::Ref<engine::SpriteRenderer> flash_, ring_;
};

}  // namespace game
