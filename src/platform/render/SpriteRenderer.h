#pragma once
// A flat picture at its node: a unit square in the node's x-y plane (scaled by the node), or
// turned to face the camera. Without a texture it draws its shape in `color`.

#include <glm/vec4.hpp>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class Texture;

class SpriteRenderer : public Component {
  public:
    std::shared_ptr<const Texture> sprite;
    glm::vec4 color{1.0f};
    SpriteShape shape = SpriteShape::Rect;
    bool faceCamera = false;
    int layer = 0;
    // Where something stands in front of the picture, it is drawn see-through over it.
    bool showsThrough = false;
};

}  // namespace engine
