#include "core/LandingOutline.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/Block.h"
#include "core/GridMath.h"
#include "core/PlaneController.h"
#include "core/SceneBinder.h"
#include "platform/render/LineRenderer.h"

namespace game {

void LandingOutline::Start() {
    if (!plane)
        if (SceneBinder* binder = SceneBinder::instance())
            plane = binder->planeController();
    if (!line)
        line = GetComponent<engine::LineRenderer>();
}

void LandingOutline::Edges(const std::vector<glm::ivec3>& cells, std::vector<glm::vec3>& out) {
    out.clear();
    const auto filled = [&](const glm::ivec3& c) {
        return std::find(cells.begin(), cells.end(), c) != cells.end();
    };
    // Corner (i, j, k) of the grid of cell corners is the point (i, j - 0.5, k); cell c spans
    // corners c to c + 1 on each axis. An edge runs along axis a from corner g; the four cells
    // around it share g's a-coordinate and lie at g - 1 or g on the two other axes.
    std::vector<glm::ivec4> seen;  // (g, a) of the edges looked at
    for (const glm::ivec3& cell : cells)
        for (int a = 0; a < 3; ++a) {
            const int b = (a + 1) % 3, c = (a + 2) % 3;
            for (int db = 0; db < 2; ++db)
                for (int dc = 0; dc < 2; ++dc) {
                    glm::ivec3 g = cell;
                    g[b] += db;
                    g[c] += dc;
                    const glm::ivec4 key(g, a);
                    if (std::find(seen.begin(), seen.end(), key) != seen.end())
                        continue;
                    seen.push_back(key);
                    bool around[2][2];
                    int count = 0;
                    glm::vec3 outward(0.0f);
                    for (int ob = 0; ob < 2; ++ob)
                        for (int oc = 0; oc < 2; ++oc) {
                            glm::ivec3 n = g;
                            n[b] -= 1 - ob;
                            n[c] -= 1 - oc;
                            around[ob][oc] = filled(n);
                            if (!around[ob][oc])
                                continue;
                            ++count;
                            outward[b] += ob ? -1.0f : 1.0f;
                            outward[c] += oc ? -1.0f : 1.0f;
                        }
                    // Two cells side by side make a flat face through the edge: no edge there.
                    const bool flat = count == 4 || (count == 2 && around[0][0] != around[1][1]);
                    if (flat)
                        continue;
                    glm::vec3 from(g);
                    from.y -= 0.5f;
                    // Off the solid: away from a lone cell, into the notch of three.
                    if (count != 2)
                        from += glm::normalize(outward) * kLift;
                    glm::vec3 to = from;
                    to[a] += 1.0f;
                    out.push_back(from);
                    out.push_back(to);
                }
        }
}

void LandingOutline::Update() {
    engine::LineRenderer* l = line.get();
    if (!l)
        return;
    l->points.clear();
    PlaneController* field = plane.get();
    PieceModel piece;
    if (!field || !field->FallingPiece(piece) || piece.offsets.empty() ||
        field->StopPosBlocks.size() != piece.offsets.size())
        return;
    // The piece comes down by the least drop of any cube to its landing row.
    float drop = 0.0f;
    for (size_t k = 0; k < piece.offsets.size(); ++k) {
        const float d = piece.Cube(k).y - field->StopPosBlocks[k].y;
        drop = k == 0 ? d : std::min(drop, d);
    }
    drop = std::max(drop, 0.0f);
    cells_.clear();
    for (size_t k = 0; k < piece.offsets.size(); ++k) {
        const glm::vec3 c = piece.Cube(k);
        cells_.emplace_back(Trunc(c.x), static_cast<int>(std::lround(c.y - drop)), Trunc(c.z));
    }
    Edges(cells_, l->points);
}

}  // namespace game
