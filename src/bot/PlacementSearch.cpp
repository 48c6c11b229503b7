/*
 * Finds where a falling piece can go in a well and puts a number on what each landing leaves
 * behind. Search walks outward from the start through Apply, drops repeats by Key, then finds each
 * landing with LandingCells and rates it with Score. Settle applies a landing to a copy of the
 * well, for DropInto and for landings in Search that fill a layer. LookAhead runs Search again on
 * the well a candidate leaves, and PathTo follows the parent links back.
 */
#include "bot/PlacementSearch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

#include "core/GridMath.h"
#include "core/WellRules.h"

namespace game {

namespace {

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
    std::string key;
    key.reserve(sorted.size() * 3 + 2);
    // Doubled so that a root on a half cell stays distinct: 2.5 becomes 5 and 3.0 becomes 6. The
    // root's height is left out, so placements that differ only in height count as one.
    key.push_back(static_cast<char>(std::lround(p.root.x * 2.0f)));
    key.push_back(static_cast<char>(std::lround(p.root.z * 2.0f)));
    for (const auto& o : sorted) {
        if (std::abs(o.x) <= 1 && std::abs(o.y) <= 1 && std::abs(o.z) <= 1) {
            // Base 3 digits give one byte from 0 to 26: offset (1, 0, -1) becomes 18 + 3 + 0 = 21.
            // The marker 100 below lies outside that range, so the two forms can't be confused.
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

bool PlacementSearch::Apply(const WellModel& w, PieceModel& p, const PlanStep& step) {
    if (step.turn)
        return WellRules::TurnWithKick(w, p, step.action);
    if (!WellRules::CanMove(w, p, kMoveDx[step.action], kMoveDz[step.action]))
        return false;
    WellRules::Move(p, kMoveDx[step.action], kMoveDz[step.action]);
    return true;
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
    thread_local std::vector<int> rows;
    WellRules::LandingRows(w, p, rows);
    // The cube with the smallest gap to its landing row reaches it first (the first in order
    // on a tie); the piece snaps so that cube rests exactly on its row.
    size_t first = 0;
    float best = 1e30f;
    // With cubes at heights 9 and 10 over landing rows 3 and 6 the gaps are 6 and 4, so the second
    // cube lands first, the shift is -4 and the cubes rest at 5 and 6.
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const float gap = p.Cube(k).y - static_cast<float>(rows[k]);
        if (gap < best) {
            best = gap;
            first = k;
        }
    }
    const float shift = static_cast<float>(rows[first]) - p.Cube(first).y;
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        cells.emplace_back(Trunc(c.x), static_cast<int>(std::lround(c.y + shift)), Trunc(c.z));
    }
}

namespace {

// Puts the landed cubes into `out` (a copy of the well) and clears full layers as the field
// does.
void Settle(const WellModel& w, const std::vector<glm::ivec3>& cells, WellModel& out, int* cleared,
            bool* overflow) {
    out = w;
    *cleared = 0;
    *overflow = false;
    for (const auto& c : cells) {
        if (c.y >= w.Y())
            *overflow = true;
        else
            out.Set(c.x, c.y, c.z, true);
    }
    if (*overflow)
        return;
    int full[64];
    const int n = WellRules::FullLayers(out, full, 64);
    *cleared = n;
    if (n == 0)
        return;
    // Upward, so that every cell is read before a lower layer's cube is written over it.
    for (int r = full[n - 1]; r < w.Y(); ++r) {
        const int to = WellRules::LayerAfterClear(r, full, n);
        const bool gone = std::find(full, full + n, r) != full + n;
        for (int i = 0; i < w.X(); ++i)
            for (int k = 0; k < w.Z(); ++k) {
                const bool occupied = out.Occupied(i, r, k);
                // The source is emptied before the target is set; the other way round, a layer
                // that maps to itself would lose its cubes. A full layer is emptied and copied
                // nowhere.
                out.Set(i, r, k, false);
                if (!gone && occupied)
                    out.Set(i, to, k, true);
            }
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
    // Heights and filled share the index x * Z + z, so in Score a neighbour along x is Z entries
    // on and one along z is the next entry.
    std::vector<int> heights, filled, layers;

    void Read(const WellModel& w) {
        heights.assign(static_cast<size_t>(w.X() * w.Z()), 0);
        filled.assign(static_cast<size_t>(w.X() * w.Z()), 0);
        layers.assign(static_cast<size_t>(w.Y()), 0);
        for (int i = 0; i < w.X(); ++i)
            for (int k = 0; k < w.Z(); ++k) {
                const size_t c = static_cast<size_t>(i * w.Z() + k);
                for (int j = 0; j < w.Y(); ++j)
                    if (w.OccupiedAt(w.Index(i, j, k))) {
                        // Layers are read upward, so the last cube met sets the height: cubes at 0
                        // and 3 give height 4 with 2 filled, which Score counts as 2 holes.
                        heights[c] = j + 1;
                        ++filled[c];
                        ++layers[static_cast<size_t>(j)];
                    }
            }
    }
};

float Score(const WellModel& w, const WellStats& st, int cleared, const SearchWeights& k) {
    int holes = 0, aggregate = 0, maxHeight = 0, bumpiness = 0;
    for (int i = 0; i < w.X(); ++i)
        for (int k = 0; k < w.Z(); ++k) {
            const size_t c = static_cast<size_t>(i * w.Z() + k);
            const int h = st.heights[c];
            holes += h - st.filled[c];
            aggregate += h;
            maxHeight = std::max(maxHeight, h);
            if (i + 1 < w.X())
                bumpiness += std::abs(h - st.heights[c + static_cast<size_t>(w.Z())]);
            if (k + 1 < w.Z())
                bumpiness += std::abs(h - st.heights[c + 1]);
        }
    // Layers that are nearly full are worth keeping full: reward filled cells in low layers.
    float layerFill = 0.0f;
    const float area = static_cast<float>(w.X() * w.Z());
    for (int j = 0; j < std::min(maxHeight, w.Y()); ++j) {
        const float f = static_cast<float>(st.layers[static_cast<size_t>(j)]) / area;
        // Squaring favours filled cells gathered in one layer: shares of 0.9 and 0.1 add up to
        // 0.82, two of 0.5 only to 0.5.
        layerFill += f * f;
    }
    // In a well 12 layers high, a stack of 10 is 2 layers into the top four and costs 4 times the
    // danger weight; a stack of 8 costs nothing.
    const float danger = maxHeight > w.Y() - 4 ? static_cast<float>(maxHeight - (w.Y() - 4)) : 0.0f;
    return k.cleared * static_cast<float>(cleared * cleared) + k.layerFill * layerFill -
           k.height * static_cast<float>(aggregate) / area - k.holes * static_cast<float>(holes) -
           k.bumpiness * static_cast<float>(bumpiness) - k.danger * danger * danger;
}

}  // namespace

float PlacementSearch::Evaluate(const WellModel& w, int cleared, const SearchWeights& k) {
    thread_local WellStats st;
    st.Read(w);
    return Score(w, st, cleared, k);
}

std::vector<Placement> PlacementSearch::Search(const WellModel& w, const PieceModel& start,
                                               const SearchWeights& k) {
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
                // A copy, since Apply changes the piece and the push below may move the whole
                // vector, which would leave a reference into it dangling.
                PieceModel next = out[at].piece;
                const PlanStep step{t == 1, a};
                if (!Apply(w, next, step))
                    continue;
                // A key already seen keeps its first entry; without this test, moves back and
                // forth would go on without end.
                if (!seen.emplace(Key(next), out.size()).second)
                    continue;
                Placement p;
                p.piece = std::move(next);
                p.parent = static_cast<int>(at);
                p.step = step;
                out.push_back(std::move(p));
            }

    // Placements whose cubes come to rest in the same cells leave the same well: score each such
    // well once. Without a clear only the piece's columns and layers change, so the well's
    // statistics are updated instead of read again.
    WellStats base, st;
    base.Read(w);
    const int area = w.X() * w.Z();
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
                // A layer clears when this piece brings its count up to the area: in a 5 by 5
                // well, a layer with 23 filled reaches 25 at the second cube that lands in it.
                if (c.y >= w.Y()) {
                    o.overflow = true;
                } else if (c.y >= 0 && ++st.layers[static_cast<size_t>(c.y)] == area) {
                    clears = true;
                }
            }
            if (o.overflow) {
                o.score = -1e9f;
            } else if (clears) {
                // A clear shifts the layers above it, so the quick update no longer holds and the
                // well is settled and read in full.
                Settle(w, cells, after, &o.cleared, &o.overflow);
                o.score = Evaluate(after, o.cleared, k);
            } else {
                st.heights = base.heights;
                st.filled = base.filled;
                for (const auto& c : cells) {
                    const size_t col = static_cast<size_t>(c.x * w.Z() + c.z);
                    st.heights[col] = std::max(st.heights[col], c.y + 1);
                    ++st.filled[col];
                }
                o.score = Score(w, st, 0, k);
            }
        }
        p.score = it->second.score;
        p.cleared = it->second.cleared;
        p.overflow = it->second.overflow;
    }
    return out;
}

// The order should arrive best first, because only its first candidates are searched further, at
// the cost of one whole Search each.
void PlacementSearch::LookAhead(const WellModel& w, std::vector<Placement>& all,
                                std::vector<size_t>& order, const PieceModel& next,
                                size_t candidates, const SearchWeights& k) {
    candidates = std::min(candidates, order.size());
    WellModel after;
    for (size_t c = 0; c < candidates; ++c) {
        Placement& p = all[order[c]];
        if (p.overflow)
            continue;
        int cleared = 0;
        bool overflow = false;
        DropInto(w, p.piece, after, &cleared, &overflow);
        float best = -1e9f;
        for (const Placement& q : Search(after, next, k))
            best = std::max(best, q.score);
        // The best score already holds the reward for the next piece's own clears, so only this
        // piece's are added: 1 layer now and 2 with the next piece bring 10 + 40 at a weight of
        // 10.
        p.score = k.cleared * static_cast<float>(cleared * cleared) + best;
    }
    // Only the candidates are sorted: scores past them cover one piece and can't be compared with
    // scores that cover two. Ties keep the order they came in.
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(candidates),
                     [&](size_t a, size_t b) { return all[a].score > all[b].score; });
}

std::vector<PlanStep> PlacementSearch::PathTo(const std::vector<Placement>& all, size_t index) {
    std::vector<PlanStep> path;
    // Every parent has a lower index than its child, so the walk ends at the start. For entry 7
    // with parent 3, whose parent is 0, it collects the steps of 7 and 3, then reverses them.
    // Index 0 or one past the end gives an empty path.
    for (int at = static_cast<int>(index); at > 0 && at < static_cast<int>(all.size());
         at = all[static_cast<size_t>(at)].parent)
        path.push_back(all[static_cast<size_t>(at)].step);
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace game
