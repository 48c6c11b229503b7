#pragma once
// The picture of a planet in the planet shop: a small globe of cubes in the planet's own colours
// (its sea from the sky of its mood, its land from its scenery), turning slowly. Each globe owns
// its materials, so one can be greyed without touching the others.

#include <glm/vec4.hpp>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"

namespace game {

struct LevelInShop;

class PlanetGlobe : public engine::Component {
  public:
    // Replaces the cubes with those of `planet`; the tint is cleared.
    void Build(const LevelInShop& planet);
    // Multiplies every colour of the globe by `tint` (the grey of a hidden planet).
    void SetTint(glm::vec4 tint);
    glm::vec4 tint() const { return tint_; }
    int cubeCount() const { return cubes_; }

    void Update() override;

    // Degrees per second about the globe's axis.
    float turnSpeed = 14.0f;
    // Radius of the globe in cubes.
    static constexpr float kRadius = 4.5f;

  private:
    struct Paint {
        std::shared_ptr<engine::Material> material;
        glm::vec4 color;
    };
    std::vector<Paint> paints_;
    glm::vec4 tint_{1.0f};
    int cubes_ = 0;
};

}  // namespace game
