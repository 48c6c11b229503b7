#pragma once
// The draws that make the pieces of a seeded well (the daily well): which figure, skin and
// colour, where the piece appears and how it is turned. Each draw is keyed by the piece's number
// and what is drawn, so piece n is the same whatever else the game drew before it (sounds,
// debris, scenery), whatever the player did, and in a resumed game, which needs only its count
// of pieces. The mapping to a range is written out here rather than left to a library
// distribution, whose results differ between standard libraries: every build of the game gets
// the same pieces from the same seed.

#include <cstdint>

namespace game {

class PieceSequence {
  public:
    enum class Draw : std::uint32_t { Figure, Skin, Color, SpawnX, SpawnZ, TurnX, TurnZ };

    explicit PieceSequence(std::uint32_t seed) : seed_(seed) {}

    // An integer in [min, max) for draw `what` of piece `piece`; min when max <= min.
    int Range(std::int64_t piece, Draw what, int min, int max) const;
    std::uint32_t seed() const { return seed_; }

  private:
    std::uint32_t seed_;
};

}  // namespace game
