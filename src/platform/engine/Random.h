#pragma once
// The one seeded random generator behind every draw of the game, so a run is reproducible
// from its seed.

#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

class Random {
  public:
    static void SetSeed(uint32_t seed);
    static uint32_t seed();
    // Integer in [min, max); returns min when max <= min.
    static int Range(int min, int max);
    // Float in [min, max], both ends possible.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    // Uniform point inside the unit ball.
    static glm::vec3 InsideUnitSphere();
    static std::mt19937& generator();

    // The same draws from a generator of the caller's own: choices that must not take numbers
    // from the game's sequence (the bot's, so that a game plays the same with or without it).
    static int Range(std::mt19937& generator, int min, int max);
    static float Range(std::mt19937& generator, float min, float max);
    static float Value(std::mt19937& generator);

    // The draws every platform makes alike. The standard fixes the generator's numbers but not
    // how a distribution turns them into values, and C++ libraries differ there: these are
    // the engine's own, each the algorithm of the GNU library, so runs keep their sequences.
    // An integer in [min, max], both ends possible; a range of one value takes a number too
    // (min without one when max < min).
    static std::uint32_t UniformBelow(std::mt19937& generator, std::uint32_t range);
    static int UniformInt(std::mt19937& generator, int min, int max);
    // A float in [min, max): a 24-bit fraction of one number times the width.
    static float UniformReal(std::mt19937& generator, float min, float max);
};

}  // namespace engine
