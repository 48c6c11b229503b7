#include "core/PieceSequence.h"

namespace game {

namespace {

// SplitMix64's finaliser: every input bit reaches every output bit.
std::uint64_t Mix(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

int PieceSequence::Range(std::int64_t piece, Draw what, int min, int max) const {
    if (max <= min)
        return min;
    const std::uint64_t key = Mix(Mix(seed_) + static_cast<std::uint64_t>(piece)) +
                              static_cast<std::uint64_t>(what) * 0x9E3779B97F4A7C15ull;
    const std::uint64_t bits = Mix(key) >> 32;
    // The high 32 bits scaled onto the span: a bias of at most span / 2^32, nothing a game sees.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return min + static_cast<int>((bits * span) >> 32);
}

}  // namespace game
