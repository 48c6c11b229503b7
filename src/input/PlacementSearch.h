#pragma once
// The bot's planner: a plain model of the well and the falling piece that follows the field's
// rules for moves, turns with wall kick, landing rows and clearing, searches every placement the
// piece can reach from where it hangs, and scores the well each one leaves.

#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace game {

// Occupancy of an X x Y x Z well.
struct WellModel {
    int X = 0, Y = 0, Z = 0;
    std::vector<uint8_t> cells;  // index (i * Y + j) * Z + k

    WellModel() = default;
    WellModel(int x, int y, int z) : X(x), Y(y), Z(z), cells(static_cast<size_t>(x * y * z), 0) {}
    bool Inside(int i, int j, int k) const {
        return i >= 0 && i < X && j >= 0 && j < Y && k >= 0 && k < Z;
    }
    bool At(int i, int j, int k) const {
        return Inside(i, j, k) && cells[static_cast<size_t>((i * Y + j) * Z + k)] != 0;
    }
    void Set(int i, int j, int k, bool v) {
        if (Inside(i, j, k))
            cells[static_cast<size_t>((i * Y + j) * Z + k)] = v ? 1 : 0;
    }
};

// The piece as the field sees it: the root (x and z on cell centres, y where it hangs) and the
// cubes' whole-cell offsets from the root, in the piece's cube order.
struct PieceModel {
    glm::vec3 root{0.0f};
    std::vector<glm::ivec3> offsets;
    bool rotatable = true;

    glm::vec3 Cube(size_t k) const { return root + glm::vec3(offsets[k]); }
};

// Moves in the well's axes: 0 = +x, 1 = -x, 2 = +z, 3 = -z. Turns: 0 = +90 about x,
// 1 = -90 about x, 2 = -90 about z, 3 = +90 about z.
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
    static SearchWeights& weights() { return weights_; }

    // Field rules on the model.
    static bool CanMove(const WellModel& w, const PieceModel& p, int dx, int dz);
    static void Move(PieceModel& p, int dx, int dz);
    // A turn with wall kick; false (piece unchanged) when refused.
    static bool Turn(const WellModel& w, PieceModel& p, int action);
    static bool Apply(const WellModel& w, PieceModel& p, const PlanStep& step);
    // Landing row of every cube for the piece where it hangs.
    static std::vector<int> LandingRows(const WellModel& w, const PieceModel& p);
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
    static float Evaluate(const WellModel& w, int cleared);

    // Every distinct placement reachable by moves and turns, each with its shortest path;
    // the start itself is the first entry.
    static std::vector<Placement> Search(const WellModel& w, const PieceModel& start);
    // The steps from the start to placement `index` of a search.
    static std::vector<PlanStep> PathTo(const std::vector<Placement>& all, size_t index);

  private:
    static inline SearchWeights weights_;
};

}  // namespace game
