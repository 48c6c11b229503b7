#pragma once
// The falling piece as the well's rules see it: where its root hangs (x and z on cell centres,
// y anywhere) and each cube's whole-cell offset from the root, in the piece's cube order.

#include <glm/vec3.hpp>
#include <vector>

namespace game {

struct PieceModel {
    glm::vec3 root{0.0f};
    std::vector<glm::ivec3> offsets;
    // The piece may be turned (pieces without it keep their orientation).
    bool rotatable = true;

    glm::vec3 Cube(size_t k) const { return root + glm::vec3(offsets[k]); }
};

}  // namespace game
