#include "platform/render/BoxCast.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// The stretch [t0, t1] of the ray inside the box, by slabs; false when it misses it.
bool Through(const glm::vec3& p, const glm::vec3& d, const BoxCast::Box& b, float limit, float& t0,
             float& t1) {
    t0 = 0.0f;
    t1 = limit;
    for (int a = 0; a < 3 && t0 <= t1; ++a) {
        if (std::abs(d[a]) < 1e-6f) {
            if (p[a] < b.lo[a] || p[a] > b.hi[a])
                return false;
            continue;
        }
        float u = (b.lo[a] - p[a]) / d[a], v = (b.hi[a] - p[a]) / d[a];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
    }
    return t0 <= t1;
}

}  // namespace

float BoxCast::RayDistance(const glm::vec3& origin, const glm::vec3& direction,
                           const std::vector<Box>& boxes, float farthest) {
    float hit = farthest;
    for (const Box& b : boxes) {
        float t0 = 0.0f, t1 = 0.0f;
        if (Through(origin, direction, b, hit, t0, t1))
            hit = t0;
    }
    return hit;
}

void BoxCast::ShadowSpan(const glm::mat4& world, const glm::vec3& light,
                         const std::vector<Box>& receivers, float farthest, float& near,
                         float& far) {
    glm::vec3 points[9];
    for (int k = 0; k < 8; ++k)
        points[k] = glm::vec3(world * glm::vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f,
                                                (k & 4) ? 0.5f : -0.5f, 1.0f));
    points[8] = glm::vec3(world[3]);
    // What the box sweeps along the light that far: only receivers that meet it are tried.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        lo = glm::min(lo, glm::min(points[k], points[k] + light * farthest));
        hi = glm::max(hi, glm::max(points[k], points[k] + light * farthest));
    }
    float hits[9];
    std::fill(hits, hits + 9, farthest);
    const glm::vec3& centre = points[8];
    for (const Box& b : receivers) {
        if (b.hi.x < lo.x || b.lo.x > hi.x || b.hi.y < lo.y || b.lo.y > hi.y || b.hi.z < lo.z ||
            b.lo.z > hi.z)
            continue;
        if (glm::all(glm::greaterThan(centre, b.lo)) && glm::all(glm::lessThan(centre, b.hi)))
            continue;
        for (int k = 0; k < 9; ++k) {
            float t0 = 0.0f, t1 = 0.0f;
            // The neighbours the box touches meet the ray at once: what counts lies past them.
            if (Through(points[k], light, b, hits[k], t0, t1) && t1 > 0.05f)
                hits[k] = std::max(t0, 0.05f);
        }
    }
    near = *std::min_element(hits, hits + 9);
    far = *std::max_element(hits, hits + 9);
}

}  // namespace engine
