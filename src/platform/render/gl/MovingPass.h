#pragma once
// What is drawn every frame, by every camera: the meshes not in the static layer (opaque, then
// blended back to front), the sky where the layer does not bring it, sprites and particles, and
// lines; last, the parts of what shows through (showsThrough) that all that hides, see-through.

#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/render/FramePlan.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GLMeshes.h"

namespace engine {
class Texture;
}

namespace engine::gl {

struct PassContext;
class MeshDrawer;

class MovingPass {
  public:
    MovingPass(PassContext& ctx, MeshDrawer& drawer) : ctx_(ctx), drawer_(drawer) {}

    // Draws the camera's part of the frame over what its viewport holds (the layer, or a clear).
    void Draw(const RenderFrame& frame, const RenderCamera& camera, const CameraPlan& plan);

  private:
    // With `hidden`, only what shows through, where something nearer hides it and fainter.
    void DrawSprites(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                     const glm::mat4& viewProj, bool hidden);
    void DrawLines(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
                   const glm::mat4& viewProj, bool hidden);
    void DrawHidden(const RenderFrame& frame, const RenderCamera& camera, const CameraPlan& plan);

    PassContext& ctx_;
    MeshDrawer& drawer_;
    struct SpriteItem {
        float depth;
        const Texture* texture;
        SpriteInstanceRecord gpu;
    };
    std::vector<SpriteItem> sprites_;
    std::vector<SpriteInstanceRecord> spriteRecords_;
    std::vector<float> lineVertices_;
    std::vector<size_t> hiddenMeshes_;
};

}  // namespace engine::gl
