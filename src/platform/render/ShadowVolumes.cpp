#include "platform/render/ShadowVolumes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <utility>

namespace engine {

float ShadowVolumes::Reach(const glm::mat4& world, const glm::vec3& light,
                           const std::vector<Box>& receivers, float farthest) {
    float reach = 0.0f;
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 p(world * glm::vec4((k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f,
                                            (k & 4) ? 0.5f : -0.5f, 1.0f));
        float hit = farthest;
        for (const Box& b : receivers) {
            // The ray's stretch inside the box, by slabs.
            float t0 = 0.0f, t1 = hit;
            for (int a = 0; a < 3 && t0 <= t1; ++a) {
                if (std::abs(light[a]) < 1e-6f) {
                    if (p[a] < b.lo[a] || p[a] > b.hi[a])
                        t1 = -1.0f;
                    continue;
                }
                float u = (b.lo[a] - p[a]) / light[a], v = (b.hi[a] - p[a]) / light[a];
                if (u > v)
                    std::swap(u, v);
                t0 = std::max(t0, u);
                t1 = std::min(t1, v);
            }
            // The neighbours the box touches meet the ray at once: what counts lies past them.
            if (t0 <= t1 && t1 > 0.05f)
                hit = std::max(t0, 0.05f);
        }
        reach = std::max(reach, hit);
    }
    return std::clamp(reach + 0.5f, 1.0f, farthest);
}

float ShadowVolumes::RayDistance(const glm::vec3& origin, const glm::vec3& direction,
                                 const std::vector<Box>& boxes, float farthest) {
    float hit = farthest;
    for (const Box& b : boxes) {
        float t0 = 0.0f, t1 = hit;
        for (int a = 0; a < 3 && t0 <= t1; ++a) {
            if (std::abs(direction[a]) < 1e-6f) {
                if (origin[a] < b.lo[a] || origin[a] > b.hi[a])
                    t1 = -1.0f;
                continue;
            }
            float u = (b.lo[a] - origin[a]) / direction[a],
                  v = (b.hi[a] - origin[a]) / direction[a];
            if (u > v)
                std::swap(u, v);
            t0 = std::max(t0, u);
            t1 = std::min(t1, v);
        }
        if (t0 <= t1)
            hit = t0;
    }
    return hit;
}

bool ShadowVolumes::Encloses(const glm::mat4& world, const glm::vec3& light, float length,
                             const glm::vec3& point) {
    // In the box's own space: is point - t * sweep inside the unit box for some t in [0, 1]?
    const glm::mat4 inv = glm::inverse(world);
    const glm::vec3 c(inv * glm::vec4(point, 1.0f));
    const glm::vec3 d(inv * glm::vec4(light * length, 0.0f));
    float t0 = 0.0f, t1 = 1.0f;
    for (int k = 0; k < 3 && t0 <= t1; ++k) {
        if (std::abs(d[k]) < 1e-6f) {
            if (std::abs(c[k]) > 0.5f)
                return false;
            continue;
        }
        float a = (c[k] - 0.5f) / d[k], b = (c[k] + 0.5f) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
    }
    return t0 <= t1;
}

void ShadowVolumes::Append(const glm::mat4& world, const glm::vec3& light, float length,
                           std::vector<glm::vec3>& triangles) {
    // The box swept along the light: its faces towards the light where they are, the others
    // moved along the light by `length`, and a quad along every edge between the two kinds.
    glm::vec3 half;
    for (int axis = 0; axis < 3; ++axis)
        half[axis] =
            std::max(0.5f - 0.01f / std::max(glm::length(glm::vec3(world[axis])), 1e-4f), 0.25f);
    glm::vec3 corner[8];
    for (int k = 0; k < 8; ++k)
        corner[k] =
            glm::vec3(world * glm::vec4((k & 1) ? half.x : -half.x, (k & 2) ? half.y : -half.y,
                                        (k & 4) ? half.z : -half.z, 1.0f));
    const glm::vec3 offset = light * length;
    const glm::vec3 centre = glm::vec3(world[3]) + offset * 0.5f;
    bool towards[6];  // face 2 * axis + (1 on the positive side): turned to the light
    for (int axis = 0; axis < 3; ++axis) {
        const glm::vec3 n =
            glm::cross(glm::vec3(world[(axis + 1) % 3]), glm::vec3(world[(axis + 2) % 3]));
        const float side = glm::dot(n, glm::vec3(world[axis])) >= 0.0f ? 1.0f : -1.0f;
        towards[2 * axis + 1] = glm::dot(n * side, light) < 0.0f;
        towards[2 * axis] = glm::dot(-n * side, light) < 0.0f;
    }
    auto triangle = [&](glm::vec3 a, glm::vec3 b, glm::vec3 c) {
        // Outward for the convex volume: away from its centre.
        if (glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0.0f)
            std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int positive = 0; positive < 2; ++positive) {
            // The face's corners in order around it.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            int idx[4];
            const int su[4] = {0, 1, 1, 0}, sv[4] = {0, 0, 1, 1};
            for (int k = 0; k < 4; ++k)
                idx[k] = (positive << axis) | (su[k] << u) | (sv[k] << v);
            const bool lit = towards[2 * axis + positive];
            const glm::vec3 shift = lit ? glm::vec3(0.0f) : offset;
            triangle(corner[idx[0]] + shift, corner[idx[1]] + shift, corner[idx[2]] + shift);
            triangle(corner[idx[0]] + shift, corner[idx[2]] + shift, corner[idx[3]] + shift);
            if (!lit)
                continue;
            // Edges shared with faces turned away from the light.
            for (int k = 0; k < 4; ++k) {
                const int a = idx[k], b = idx[(k + 1) % 4];
                const int other = (a ^ b) == (1 << u) ? v : u;  // the axis the edge is off
                if (towards[2 * other + ((a >> other) & 1)])
                    continue;
                triangle(corner[a], corner[b], corner[b] + offset);
                triangle(corner[a], corner[b] + offset, corner[a] + offset);
            }
        }
}

}  // namespace engine
