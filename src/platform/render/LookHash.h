#pragma once
// FNV-1a over words, for the keys that tell when what a frame draws changed (an instance's
// looks, the static layer's setting): floats are hashed by their bits, so any change is seen.

#include <cstdint>
#include <cstring>

namespace engine {

struct LookHash {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
    }
    void Float(float f) {
        uint32_t w;
        std::memcpy(&w, &f, sizeof w);
        Word(w);
    }
    void Vec(const float* v, int n) {
        for (int i = 0; i < n; ++i)
            Float(v[i]);
    }
};

}  // namespace engine
