#pragma once
// A polyline of constant width that faces the camera. Points are in world space, or relative to
// the node when useWorldSpace is off; with `segments`, lines between the points taken in pairs.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class LineRenderer : public Component {
  public:
    std::vector<glm::vec3> points;
    float width = 0.1f;
    glm::vec4 color{1.0f};
    bool loop = false;
    bool segments = false;
    bool useWorldSpace = true;
    int layer = 0;
    // Where something stands in front of the line, it is drawn see-through over it.
    bool showsThrough = false;

    void SetPositions(std::vector<glm::vec3> p) { points = std::move(p); }
    int positionCount() const { return static_cast<int>(points.size()); }
};

}  // namespace engine
