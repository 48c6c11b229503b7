#pragma once
// The sky and light of a planet: the sky gradient, the ambient light, the sun and the haze far
// away. Authored in the planet's level file (member "mood"); the level scene puts it on its
// directional light and render settings.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace game {

struct PlanetMood {
    glm::vec4 skyTop{0.5f, 0.6f, 0.8f, 1.0f};
    glm::vec4 skyHorizon{0.8f, 0.85f, 0.9f, 1.0f};
    glm::vec4 ambient{0.5f, 0.5f, 0.55f, 1.0f};
    glm::vec4 sunColor{1.0f};
    float sunIntensity = 1.0f;
    glm::vec3 sunEuler{50.0f, -30.0f, 0.0f};  // degrees; the light shines along its node's +z
    bool fog = false;
    glm::vec4 fogColor{0.7f, 0.8f, 0.9f, 1.0f};
    float fogStart = 30.0f, fogEnd = 120.0f;
};

}  // namespace game
