#include "platform/engine/Random.h"

#include <cmath>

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

std::uint32_t Random::UniformBelow(std::mt19937& generator, std::uint32_t range) {
    // Lemire's multiply-and-shift with rejection: the 64-bit product of a 32-bit number and
    // `range` has its high half uniform in [0, range) once products whose low half falls below
    // 2^32 mod range are drawn again. `range` 0 stands for 2^32: every number as it comes.
    if (range == 0)
        return static_cast<std::uint32_t>(generator());
    std::uint64_t product = static_cast<std::uint64_t>(generator()) * range;
    auto low = static_cast<std::uint32_t>(product);
    if (low < range) {
        const std::uint32_t threshold = (0u - range) % range;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(generator()) * range;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<std::uint32_t>(product >> 32);
}

int Random::UniformInt(std::mt19937& generator, int min, int max) {
    // A range of one value still takes a number, as the GNU library's distribution does.
    if (max < min)
        return min;
    // Wraps to the width of the range; max - min + 1 wraps to 0 for the whole int range.
    const std::uint32_t width =
        static_cast<std::uint32_t>(max) - static_cast<std::uint32_t>(min) + 1u;
    return static_cast<int>(static_cast<std::uint32_t>(min) + UniformBelow(generator, width));
}

float Random::UniformReal(std::mt19937& generator, float min, float max) {
    // One number as a fraction of 2^32, in float; a fraction rounded up to 1 is taken back to
    // the float just below it.
    float t = static_cast<float>(generator()) / 4294967296.0f;
    if (t >= 1.0f)
        t = std::nextafter(1.0f, 0.0f);
    return t * (max - min) + min;
}

int Random::Range(std::mt19937& generator, int min, int max) {
    if (max <= min)
        return min;
    return UniformInt(generator, min, max - 1);
}

float Random::Range(std::mt19937& generator, float min, float max) {
    if (max <= min)
        return min;
    // 24 random bits over [0, 2^24] inclusive, so both ends can come up.
    const std::uint32_t bits = UniformBelow(generator, (1u << 24) + 1u);
    float t = static_cast<float>(bits) / static_cast<float>(1u << 24);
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
