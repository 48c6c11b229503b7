#pragma once
// The bot's planner: on a copy of the well, it searches every placement the falling piece can
// reach from where it hangs - by the well's own rules (WellRules), the ones the field plays by -
// and scores the well each one leaves.

#include <glm/vec3.hpp>
#include <vector>

#include "core/PieceModel.h"
#include "core/WellModel.h"

namespace game {

// Moves in the well's axes: 0 = +x, 1 = -x, 2 = +z, 3 = -z. Turns: the quarter turns of
// WellRules (0 = +90 about x, 1 = -90 about x, 2 = -90 about z, 3 = +90 about z).
struct PlanStep {
    bool turn = false;
    int action = 0;
};

struct Placement {
    PieceModel piece;  // where the piece hangs before the drop
    int parent = -1;   // the placement this one is one step from (-1: the start)
    PlanStep step;     // that step
    int cleared = 0;
    bool overflow = false;
    float score = 0.0f;
};

// How the planner weighs a well: rewards for cleared layers and for well-filled layers,
// penalties for height, holes, uneven columns and a stack near the top.
struct SearchWeights {
    float cleared = 10.0f;    // x layers cleared, squared
    float layerFill = 1.5f;   // x sum over layers of (filled share)^2
    float height = 2.0f;      // x mean column height
    float holes = 3.5f;       // x empty cells under a column's top
    float bumpiness = 0.18f;  // x height steps between neighbouring columns
    float danger = 6.0f;      // x (layers into the top four)^2
};

class PlacementSearch {
  public:
    static const SearchWeights& weights() { return weights_; }

    // One step by the well's rules; false (piece unchanged) when the rules refuse it.
    static bool Apply(const WellModel& w, PieceModel& p, const PlanStep& step);
    // Drops the piece into a copy of the well, clears full layers; overflow when a cube rests at
    // or above the top.
    static WellModel Drop(const WellModel& w, const PieceModel& p, int* cleared, bool* overflow);
    // The same into `out` (whose storage is reused).
    static void DropInto(const WellModel& w, const PieceModel& p, WellModel& out, int* cleared,
                         bool* overflow);
    // The cells the piece's cubes come to rest in (a layer of Y or more: overflow).
    static void LandingCells(const WellModel& w, const PieceModel& p,
                             std::vector<glm::ivec3>& cells);
    // How good a well is to keep playing on (higher is better), given the layers just cleared.
    static float Evaluate(const WellModel& w, int cleared, const SearchWeights& k = weights_);

    // Every distinct placement reachable by moves and turns, each with its shortest path and the
    // score of the well it leaves; the start itself is the first entry.
    static std::vector<Placement> Search(const WellModel& w, const PieceModel& start,
                                         const SearchWeights& k = weights_);
    // The steps from the start to placement `index` of a search.
    static std::vector<PlanStep> PathTo(const std::vector<Placement>& all, size_t index);

    // Looks one piece ahead: the score of each placement of `order`'s first `candidates` becomes
    // what it is worth with the best placement of `next` after it (its own layers cleared, then
    // the well the next piece leaves), and those come first in `order`, best first. `next`
    // hangs where a new piece would; the rest of `order` keeps its one-piece scores.
    static void LookAhead(const WellModel& w, std::vector<Placement>& all,
                          std::vector<size_t>& order, const PieceModel& next, size_t candidates,
                          const SearchWeights& k = weights_);

  private:
    static constexpr SearchWeights weights_{};
};

}  // namespace game
