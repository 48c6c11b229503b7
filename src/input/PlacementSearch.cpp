#include "input/PlacementSearch.h"

#include <algorithm>
#include <cmath>
#include <deque>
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

std::string Key(const PieceModel& p) {
    std::string key;
    key.reserve(p.offsets.size() * 3 + 2);
    key.push_back(static_cast<char>(std::lround(p.root.x * 2.0f)));
    key.push_back(static_cast<char>(std::lround(p.root.z * 2.0f)));
    for (const auto& o : p.offsets) {
        key.push_back(static_cast<char>(o.x));
        key.push_back(static_cast<char>(o.y));
        key.push_back(static_cast<char>(o.z));
    }
    return key;
}

}  // namespace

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
    t.root += shift;
    for (size_t k = 0; k < t.offsets.size(); ++k) {
        const glm::vec3 c = t.Cube(k);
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
    WellModel out = w;
    *cleared = 0;
    *overflow = false;
    if (p.offsets.empty())
        return out;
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
    const float shift = static_cast<float>(rows[first]) - p.Cube(first).y;
    for (size_t k = 0; k < p.offsets.size(); ++k) {
        const glm::vec3 c = p.Cube(k);
        const int j = static_cast<int>(std::lround(c.y + shift));
        if (j >= w.Y) {
            *overflow = true;
            continue;
        }
        out.Set(Trunc(c.x), j, Trunc(c.z), true);
    }
    if (*overflow)
        return out;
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
    return out;
}

float PlacementSearch::Evaluate(const WellModel& w, int cleared) {
    int holes = 0, aggregate = 0, maxHeight = 0, bumpiness = 0;
    std::vector<int> heights(static_cast<size_t>(w.X * w.Z), 0);
    for (int i = 0; i < w.X; ++i)
        for (int k = 0; k < w.Z; ++k) {
            int h = 0;
            for (int j = w.Y - 1; j >= 0; --j)
                if (w.At(i, j, k)) {
                    h = j + 1;
                    break;
                }
            for (int j = 0; j < h; ++j)
                if (!w.At(i, j, k))
                    ++holes;
            heights[static_cast<size_t>(i * w.Z + k)] = h;
            aggregate += h;
            maxHeight = std::max(maxHeight, h);
        }
    for (int i = 0; i < w.X; ++i)
        for (int k = 0; k < w.Z; ++k) {
            const int h = heights[static_cast<size_t>(i * w.Z + k)];
            if (i + 1 < w.X)
                bumpiness += std::abs(h - heights[static_cast<size_t>((i + 1) * w.Z + k)]);
            if (k + 1 < w.Z)
                bumpiness += std::abs(h - heights[static_cast<size_t>(i * w.Z + k + 1)]);
        }
    // Layers that are nearly full are worth keeping full: reward filled cells in low layers.
    float layerFill = 0.0f;
    const float area = static_cast<float>(w.X * w.Z);
    for (int j = 0; j < std::min(maxHeight, w.Y); ++j) {
        int n = 0;
        for (int i = 0; i < w.X; ++i)
            for (int k = 0; k < w.Z; ++k)
                n += w.At(i, j, k) ? 1 : 0;
        const float f = static_cast<float>(n) / area;
        layerFill += f * f;
    }
    const float danger = maxHeight > w.Y - 4 ? static_cast<float>(maxHeight - (w.Y - 4)) : 0.0f;
    return 10.0f * static_cast<float>(cleared * cleared) + 1.5f * layerFill -
           0.5f * static_cast<float>(aggregate) / area * 4.0f - 3.5f * static_cast<float>(holes) -
           0.18f * static_cast<float>(bumpiness) - 6.0f * danger * danger;
}

std::vector<Placement> PlacementSearch::Search(const WellModel& w, const PieceModel& start) {
    std::vector<Placement> out;
    std::unordered_map<std::string, size_t> seen;
    std::deque<size_t> queue;
    Placement first;
    first.piece = start;
    out.push_back(std::move(first));
    seen.emplace(Key(start), 0);
    queue.push_back(0);
    while (!queue.empty()) {
        const size_t at = queue.front();
        queue.pop_front();
        for (int t = 0; t < 2; ++t)
            for (int a = 0; a < 4; ++a) {
                if (t == 1 && !start.rotatable)
                    continue;
                PieceModel next = out[at].piece;
                const PlanStep step{t == 1, a};
                if (!Apply(w, next, step))
                    continue;
                auto [it, inserted] = seen.emplace(Key(next), out.size());
                if (!inserted)
                    continue;
                Placement p;
                p.piece = std::move(next);
                p.path = out[at].path;
                p.path.push_back(step);
                out.push_back(std::move(p));
                queue.push_back(out.size() - 1);
            }
    }
    for (auto& p : out) {
        p.after = Drop(w, p.piece, &p.cleared, &p.overflow);
        p.score = p.overflow ? -1e9f : Evaluate(p.after, p.cleared);
    }
    return out;
}

}  // namespace game
