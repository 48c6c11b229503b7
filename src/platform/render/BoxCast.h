#pragma once
// Rays against axis-aligned boxes in world space: how far the view's axis reaches into what the
// static layer holds, and along the light, where the shadow of a box falls on them.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

class BoxCast {
  public:
    struct Box {
        glm::vec3 lo, hi;
    };

    // How far along `direction` (unit length) from `origin` the first of `boxes` begins, or
    // `farthest` when the ray meets none of them that far.
    static float RayDistance(const glm::vec3& origin, const glm::vec3& direction,
                             const std::vector<Box>& boxes, float farthest);
    // Where along `light` (the way it travels, unit length) the shadow of the unit box placed
    // by `world` falls on `receivers`: from `near` to `far`, the first receivers the rays from
    // its corners and centre meet (past those it touches); `farthest` for rays that meet none.
    // A receiver around the box's centre is scenery the box is inside of (the tower a well
    // crowns): its box says nothing of where its surfaces are, and it is passed over.
    static void ShadowSpan(const glm::mat4& world, const glm::vec3& light,
                           const std::vector<Box>& receivers, float farthest, float& near,
                           float& far);
};

}  // namespace engine
