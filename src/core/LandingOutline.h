#pragma once
// Outlines the cells where the falling piece will come to rest: the edges of the union of those
// cells, drawn every frame from the field's landing rows and seen through the stack in front. So
// one still frame shows where the piece lands and how it will lie in all three axes.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class PlaneController;

class LandingOutline : public engine::Component {
  public:
    static constexpr float kWidth = 0.05f;
    // The edges stand this far off the cells' faces, so that the faces of the stack under and
    // beside the landing place do not cut them in half.
    static constexpr float kLift = 0.03f;

    void Start() override;
    void Update() override;

    // The edges, as pairs of points, of the outline of `cells` (whole cells by their corner
    // (x, row, z): x and z from the well's corner, a cube centred at y = row); an edge lies
    // between faces of the union that meet at an angle.
    static void Edges(const std::vector<glm::ivec3>& cells, std::vector<glm::vec3>& out);

    // The field whose falling piece is outlined (from the registry when unset).
    engine::Ref<PlaneController> plane;
    engine::Ref<engine::LineRenderer> line;

  private:
    std::vector<glm::ivec3> cells_;
};

}  // namespace game
