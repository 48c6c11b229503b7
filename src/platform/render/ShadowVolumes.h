#pragma once
// Shadow volumes of boxes under a directional light, built on the processor: the space a box
// shades, as closed, outward-facing triangles. Drawn into the stencil (front faces up, back
// faces down), they mark the pixels of a cached picture that lie in the box's shadow.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class ShadowVolumes {
  public:
    // An axis-aligned box in world space.
    struct Box {
        glm::vec3 lo, hi;
    };

    // How far along `light` (the way it travels, unit length) the volume of the unit box placed
    // by `world` must reach: as far as the first of `receivers` the ray from each of its corners
    // meets (past those it touches), and `farthest` when a ray meets none.
    static float Reach(const glm::mat4& world, const glm::vec3& light,
                       const std::vector<Box>& receivers, float farthest);
    // How far along `direction` (unit length) from `origin` the first of `boxes` begins, or
    // `farthest` when the ray meets none of them that far.
    static float RayDistance(const glm::vec3& origin, const glm::vec3& direction,
                             const std::vector<Box>& boxes, float farthest);
    // Whether `point` lies in the unit box placed by `world` swept `length` along `light` (a
    // camera there would count the volume's faces wrong).
    static bool Encloses(const glm::mat4& world, const glm::vec3& light, float length,
                         const glm::vec3& point);
    // Appends the triangles (three corners each) of that volume, a hair inside the box so its
    // own lit faces stay out of it.
    static void Append(const glm::mat4& world, const glm::vec3& light, float length,
                       std::vector<glm::vec3>& triangles);
};

}  // namespace engine
