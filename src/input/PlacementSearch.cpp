/*
 * Finds and scores the ways a piece can be dropped. Search expands from the hanging piece by
 * single moves and turns through Apply, keeps each distinct placement with a link to its parent,
 * then works out where each one lands and scores the resulting well; PathTo follows the links back
 * to give the steps. LandingCells and Settle also carry out the drop for Drop and DropInto, while
 * Search goes without Settle when no layer fills. The weights are shared by every search.
 */
#include "input/PlacementSearch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace game {

namespace {

int Trunc(float v) {
    return static_cast<int>(v);
}

// Offsets after a quarter turn, with the field's turn conventions: +90 about x takes +y to +z,
// +90 about z takes +x to +y.
glm::ivec3 TurnOffset(const glm::ivec3& d, int action) {
    switch (action) {
        case 0:
            return {d.x, -d.z, d.y};  // +90 about x
        case 1:
            return {d.x, d.z, -d.y};  // -90 about x
        case 2:
            return {d.y, -d.x, d.z};  // -90 about z
        default:
            return {-d.y, d.x, d.z};  // +90 about z
    }
}

constexpr int kMoveDx[4] = {1, -1, 0, 0};
constexpr int kMoveDz[4] = {0, 0, 1, -1};

// The cubes' cells, whatever their order: orientations of a symmetric piece that cover the same
// cells are one placement.
std::string Key(const PieceModel& p) {
    thread_local std::vector<glm::ivec3> sorted;
    sorted.assign(p.offsets.begin(), p.offsets.end());
    std::sort(sorted.begin(), sorted.end(), [](const glm::ivec3& a, const glm::ivec3& b) {
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    // The root's y is left out because neither moves nor turns change it during a search.
    std::string key;
    key.reserve(sorted.size() * 3 + 2);
    // Doubling makes cell centres whole: x 2.5 is stored as 5.
    key.push_back(static_cast<char>(std::lround(p.root.x * 2.0f)));
    key.push_back(static_cast<char>(std::lround(p.root.z * 2.0f)));
    for (const auto& o : sorted) {
        if (std::abs(o.x) <= 1 && std::abs(o.y) <= 1 && std::abs(o.z) <= 1) {
            // Three base-3 digits: offset (0, 1, -1) gives 9 + 6 + 0 = 15. The largest result is
            // 26, so the marker 100 cannot be mistaken for one.
            key.push_back(static_cast<char>((o.x + 1) * 9 + (o.y + 1) * 3 + (o.z + 1)));
        } else {  // a cube further out: spelled in full, marked off from the short form
            key.push_back(static_cast<char>(100));
            key.push_back(static_cast<char>(o.x));
            key.push_back(static_cast<char>(o.y));
            key.push_back(static_cast<char>(o.z));
        }
    }
    return key;
}

}  // namespace

// Tests every cube against the walls before reading any cell. Roots sit on cell centres, so in a
// well 5 wide a step from 4.5 to 5.5 is refused.
bool PlacementSearch::CanMove(const WellModel& w, const PieceModel& p, int dx, int dz) {
    const float fx = static_cast<float>(dx), fz = static_cast<float>(dz);
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        if (c.x + fx < 0.0f || c.x + fx > static_cast<float>(w.X) || c.z + fz < 0.0f ||
            c.z + fz > static_cast<float>(w.Z))
            return false;
    }
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        if (c.y >= static_cast<float>(w.Y - 1))
            continue;
        // A hanging cube can straddle two rows, so both are tested: at y 3.4 it touches rows 3 and
        // 4.
        const int i = Trunc(c.x + fx), j = Trunc(c.y), kk = Trunc(c.z + fz);
        if (w.At(i, j, kk) || w.At(i, j + 1, kk))
            return false;
    }
    return true;
}

void PlacementSearch::Move(PieceModel& p, int dx, int dz) {
    p.root.x += static_cast<float>(dx);
    p.root.z += static_cast<float>(dz);
}

bool PlacementSearch::Turn(const WellModel& w, PieceModel& p, int action) {
    if (!p.rotatable)
        return false;
    // Works on a copy, so a refusal at any later point leaves the caller's piece as it was.
    PieceModel t = p;
    for (auto& o : t.offsets)
        o = TurnOffset(o, action);
    // Wall kick: the first cube that sticks out decides one cell along one axis.
    glm::vec3 shift(0.0f);
    for (size_t k = 0; k < t.offsets.size(); ++k) {
        const glm::vec3 c = t.Cube(k);
        if (c.x < 0.0f)
            shift = {1, 0, 0};
        else if (c.x >= static_cast<float>(w.X))
            shift = {-1, 0, 0};
        else if (c.z < 0.0f)
            shift = {0, 0, 1};
        else if (c.z >= static_cast<float>(w.Z))
            shift = {0, 0, -1};
        if (shift != glm::vec3(0.0f))
            break;
    }
    // The whole piece shifts once. A cube at x -0.5 comes back to 0.5, but one at -1.5 only
    // reaches -0.5 and the turn is refused below.
    t.root += shift;
    for (size_t k = 0; k < t.offsets.size(); ++k) {
        const glm::vec3 c = t.Cube(k);
        // A cube at y -0.5 still passes, and Trunc counts it as being in row 0.
        if (c.x < 0.0f || c.x >= static_cast<float>(w.X) || c.z < 0.0f ||
            c.z >= static_cast<float>(w.Z) || c.y <= -1.0f)
            return false;
        if (Trunc(c.y) < w.Y && w.At(Trunc(c.x), Trunc(c.y), Trunc(c.z)))
            return false;
    }
    p = std::move(t);
    return true;
}

bool PlacementSearch::Apply(const WellModel& w, PieceModel& p, const PlanStep& step) {
    if (step.turn)
        return Turn(w, p, step.action);
    if (!CanMove(w, p, kMoveDx[step.action], kMoveDz[step.action]))
        return false;
    Move(p, kMoveDx[step.action], kMoveDz[step.action]);
    return true;
}

// Scans each column down from the cube's own row to the first filled cell and takes the row above
// it; with none, the floor, row 0. A cube at y 7.2 over a filled cell in row 2 gets row 3. Cubes
// above the well start at the top layer.
std::vector<int> PlacementSearch::LandingRows(const WellModel& w, const PieceModel& p) {
    std::vector<int> rows(p.offsets.size(), 0);
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        const int e = std::min(Trunc(c.y), w.Y - 1);
        const int i = Trunc(c.x), kk = Trunc(c.z);
        for (int r = e; r >= 0; --r)
            if (w.At(i, r, kk)) {
                rows[k] = r + 1;
                break;
            }
    }
    return rows;
}

WellModel PlacementSearch::Drop(const WellModel& w, const PieceModel& p, int* cleared,
                                bool* overflow) {
    WellModel out;
    DropInto(w, p, out, cleared, overflow);
    return out;
}

void PlacementSearch::LandingCells(const WellModel& w, const PieceModel& p,
                                   std::vector<glm::ivec3>& cells) {
    cells.clear();
    if (p.offsets.empty())
        return;
    const std::vector<int> rows = LandingRows(w, p);
    // The cube with the smallest gap to its landing row reaches it first (the first in order
    // on a tie); the piece snaps so that cube rests exactly on its row.
    size_t first = 0;
    float best = 1e30f;
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const float gap = p.Cube(k).y - static_cast<float>(rows[k]);
        if (gap < best) {
            best = gap;
            first = k;
        }
    }
    // Cubes at y 8 and 9 with landing rows 3 and 6 have gaps of 5 and 3, so the second decides:
    // the shift is -3 and they rest in rows 5 and 6.
    const float shift = static_cast<float>(rows[first]) - p.Cube(first).y;
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        // Rounding y removes float error from the shift, which truncation could turn into the row
        // below.
        cells.emplace_back(Trunc(c.x), static_cast<int>(std::lround(c.y + shift)), Trunc(c.z));
    }
}

namespace {

// Puts the landed cubes into `out` (a copy of the well) and clears full layers.
void Settle(const WellModel& w, const std::vector<glm::ivec3>& cells, WellModel& out, int* cleared,
            bool* overflow) {
    out.X = w.X;
    out.Y = w.Y;
    out.Z = w.Z;
    // Needs a well other than `w`, since assign must not read from the vector it fills; it reuses
    // the storage `out` already has.
    out.cells.assign(w.cells.begin(), w.cells.end());
    *cleared = 0;
    *overflow = false;
    for (const auto& c : cells) {
        if (c.y >= w.Y)
            *overflow = true;
        else
            out.Set(c.x, c.y, c.z, true);
    }
    // An overflowing drop keeps its full layers and reports none cleared.
    if (*overflow)
        return;
    // From the top down, so a clear moves only layers already checked and found not full. With
    // layers 2 and 3 full, 3 goes first and 2 is still in its place.
    for (int a = w.Y - 1; a >= 0; --a) {
        bool full = true;
        for (int i = 0; i < w.X && full; ++i)
            for (int k = 0; k < w.Z && full; ++k)
                full = out.At(i, a, k);
        if (!full)
            continue;
        ++*cleared;
        for (int r = a; r < w.Y; ++r)
            for (int i = 0; i < w.X; ++i)
                for (int k = 0; k < w.Z; ++k)
                    out.Set(i, r, k, r + 1 < w.Y && out.At(i, r + 1, k));
    }
}

}  // namespace

void PlacementSearch::DropInto(const WellModel& w, const PieceModel& p, WellModel& out,
                               int* cleared, bool* overflow) {
    std::vector<glm::ivec3> cells;
    LandingCells(w, p, cells);
    Settle(w, cells, out, cleared, overflow);
}

namespace {

// Column heights, filled cells per column and per layer of a well: enough to score it.
struct WellStats {
    std::vector<int> heights, filled, layers;

    void Read(const WellModel& w) {
        heights.assign(static_cast<size_t>(w.X * w.Z), 0);
        filled.assign(static_cast<size_t>(w.X * w.Z), 0);
        layers.assign(static_cast<size_t>(w.Y), 0);
        for (int i = 0; i < w.X; ++i)
            for (int k = 0; k < w.Z; ++k) {
                const size_t c = static_cast<size_t>(i * w.Z + k);
                // Going upward, the last filled cell found sets the height.
                for (int j = 0; j < w.Y; ++j)
                    if (w.cells[static_cast<size_t>((i * w.Y + j) * w.Z + k)]) {
                        heights[c] = j + 1;
                        ++filled[c];
                        ++layers[static_cast<size_t>(j)];
                    }
            }
    }
};

float Score(const WellModel& w, const WellStats& st, int cleared) {
    int holes = 0, aggregate = 0, maxHeight = 0, bumpiness = 0;
    for (int i = 0; i < w.X; ++i)
        for (int k = 0; k < w.Z; ++k) {
            const size_t c = static_cast<size_t>(i * w.Z + k);
            const int h = st.heights[c];
            // A column 5 high with 3 filled cells has 2 holes.
            holes += h - st.filled[c];
            aggregate += h;
            maxHeight = std::max(maxHeight, h);
            // Looks only toward +x and +z, so each pair of neighbours counts once.
            if (i + 1 < w.X)
                bumpiness += std::abs(h - st.heights[c + static_cast<size_t>(w.Z)]);
            if (k + 1 < w.Z)
                bumpiness += std::abs(h - st.heights[c + 1]);
        }
    // Layers that are nearly full are worth keeping full: reward filled cells in low layers.
    float layerFill = 0.0f;
    const float area = static_cast<float>(w.X * w.Z);
    for (int j = 0; j < std::min(maxHeight, w.Y); ++j) {
        const float f = static_cast<float>(st.layers[static_cast<size_t>(j)]) / area;
        // Squaring favours concentrated layers: on 25 columns, one layer of 20 cells gives 0.64,
        // while two layers of 10 give 0.32 together.
        layerFill += f * f;
    }
    // In a well 12 high a column of 10 is 2 layers into the top four, which costs 4 times the
    // weight.
    const float danger = maxHeight > w.Y - 4 ? static_cast<float>(maxHeight - (w.Y - 4)) : 0.0f;
    const SearchWeights& k = PlacementSearch::weights();
    return k.cleared * static_cast<float>(cleared * cleared) + k.layerFill * layerFill -
           k.height * static_cast<float>(aggregate) / area - k.holes * static_cast<float>(holes) -
           k.bumpiness * static_cast<float>(bumpiness) - k.danger * danger * danger;
}

}  // namespace

float PlacementSearch::Evaluate(const WellModel& w, int cleared) {
    thread_local WellStats st;
    st.Read(w);
    return Score(w, st, cleared);
}

std::vector<Placement> PlacementSearch::Search(const WellModel& w, const PieceModel& start) {
    std::vector<Placement> out;
    std::unordered_map<std::string, size_t> seen;
    Placement first;
    first.piece = start;
    out.push_back(std::move(first));
    seen.emplace(Key(start), 0);
    // Breadth first, so every placement is reached by a shortest path.
    for (size_t at = 0; at < out.size(); ++at)
        for (int t = 0; t < 2; ++t)
            for (int a = 0; a < 4; ++a) {
                if (t == 1 && !start.rotatable)
                    continue;
                // `out` grows while it is walked and its elements may move, so the piece is copied
                // by index instead of held by reference.
                PieceModel next = out[at].piece;
                const PlanStep step{t == 1, a};
                if (!Apply(w, next, step))
                    continue;
                // Already reached in as few steps or fewer, so the later path is dropped.
                if (!seen.emplace(Key(next), out.size()).second)
                    continue;
                Placement p;
                p.piece = std::move(next);
                // A parent's index is lower than its child's, so PathTo is sure to reach the
                // start.
                p.parent = static_cast<int>(at);
                p.step = step;
                out.push_back(std::move(p));
            }

    // Placements whose cubes come to rest in the same cells leave the same well: score each such
    // well once. Without a clear only the piece's columns and layers change, so the well's
    // statistics are updated instead of read again.
    WellStats base, st;
    base.Read(w);
    const int area = w.X * w.Z;
    WellModel after;
    struct Outcome {
        float score;
        int cleared;
        bool overflow;
    };
    std::unordered_map<std::string, Outcome> outcomes;
    std::vector<glm::ivec3> cells;
    std::string cellKey;
    for (auto& p : out) {
        LandingCells(w, p.piece, cells);
        std::sort(cells.begin(), cells.end(), [](const glm::ivec3& a, const glm::ivec3& b) {
            return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
        });
        cellKey.clear();
        for (const auto& c : cells) {
            cellKey.push_back(static_cast<char>(c.x));
            cellKey.push_back(static_cast<char>(c.y));
            cellKey.push_back(static_cast<char>(c.z));
        }
        auto [it, inserted] = outcomes.emplace(cellKey, Outcome{});
        if (inserted) {
            Outcome& o = it->second;
            o = {0.0f, 0, false};
            st.layers = base.layers;
            bool clears = false;
            for (const auto& c : cells) {
                if (c.y >= w.Y) {
                    o.overflow = true;
                } else if (c.y >= 0 && ++st.layers[static_cast<size_t>(c.y)] == area) {
                    clears = true;
                }
            }
            if (o.overflow) {
                o.score = -1e9f;
            } else if (clears) {
                // A clear shifts the layers above it, so heights and holes must be read anew from
                // the settled well.
                Settle(w, cells, after, &o.cleared, &o.overflow);
                o.score = Evaluate(after, o.cleared);
            } else {
                st.heights = base.heights;
                st.filled = base.filled;
                for (const auto& c : cells) {
                    const size_t col = static_cast<size_t>(c.x * w.Z + c.z);
                    // The maximum keeps the column's top when a cube comes to rest under an
                    // overhang.
                    st.heights[col] = std::max(st.heights[col], c.y + 1);
                    ++st.filled[col];
                }
                o.score = Score(w, st, 0);
            }
        }
        p.score = it->second.score;
        p.cleared = it->second.cleared;
        p.overflow = it->second.overflow;
    }
    return out;
}

// Collects steps from the placement back to the start, then reverses them. With placement 7
// reached from 2 and 2 from 0, the path is the step of 2, then that of 7. Index 0 or one past the
// end gives an empty path.
std::vector<PlanStep> PlacementSearch::PathTo(const std::vector<Placement>& all, size_t index) {
    std::vector<PlanStep> path;
    for (int at = static_cast<int>(index); at > 0 && at < static_cast<int>(all.size());
         at = all[static_cast<size_t>(at)].parent)
        path.push_back(all[static_cast<size_t>(at)].step);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace game
