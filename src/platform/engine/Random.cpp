#include "platform/engine/Random.h"

#include "platform/engine/Globals.h"

namespace engine {
namespace {
// The seed when the host sets none.
constexpr uint32_t kDefaultSeed = 12345;
uint32_t g_seed = kDefaultSeed;
std::mt19937 g_generator(kDefaultSeed);

// Each test starts from the same sequence whatever ran before it.
const GlobalState kSequence(GlobalScope::Process, [] { Random::SetSeed(kDefaultSeed); });
}  // namespace

void Random::SetSeed(uint32_t seed) {
    g_seed = seed;
    g_generator.seed(seed);
}

uint32_t Random::seed() {
    return g_seed;
}

int Random::Range(int min, int max) {
    return Range(g_generator, min, max);
}

float Random::Range(float min, float max) {
    return Range(g_generator, min, max);
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

int Random::Range(std::mt19937& generator, int min, int max) {
    if (max <= min)
        return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(generator);
}

float Random::Range(std::mt19937& generator, float min, float max) {
    if (max <= min)
        return min;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
    float t = static_cast<float>(d(generator)) / static_cast<float>(1u << 24);
    return min + (max - min) * t;
}

float Random::Value(std::mt19937& generator) {
    return Range(generator, 0.0f, 1.0f);
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f)
            return p;
    }
}

std::mt19937& Random::generator() {
    return g_generator;
}

}  // namespace engine
