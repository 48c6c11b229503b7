#pragma once
// Shadows. The shadow maps: one of every caster each frame without a static layer; with it, a
// static map of the layer's casters drawn when the layer is built, and a small map that what
// moves casts into each frame. And the shadows of boxes on the cached layer: stencil volumes mark
// where they fall, and there the layer is darkened to its shade.

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/ShadowVolumes.h"
#include "platform/render/gl/GLMeshes.h"

namespace engine::gl {

struct PassContext;
struct ShadowMap;

class ShadowPass {
  public:
    explicit ShadowPass(PassContext& ctx) : ctx_(ctx) {}

    // Draws this frame's shadow maps and notes the casters whose shadows on the layer are drawn
    // as volumes.
    void DrawMaps(const RenderFrame& frame);
    // This frame's casters outside the static map and the layer.
    const std::vector<size_t>& movingCasters() const { return movingCasters_; }

    // The volumes of the listed boxes' shadows, reaching as far as `receivers`, and their box on
    // screen (x, y, width, height) clamped to the viewport; false when there are none, or one
    // reaches behind the camera.
    bool BuildVolumes(const RenderFrame& frame, const std::vector<size_t>& casters,
                      const std::vector<ShadowVolumes::Box>& receivers, const glm::mat4& viewProj,
                      const glm::vec3& cameraPos, int vx, int vy, int vw, int vh, glm::ivec4& rect);
    // Counts the volumes just built into the stencil (which must be clear there) within `rect`,
    // and leaves the stencil test on so that the next draw touches the marked pixels only.
    void MarkVolumes(const glm::mat4& viewProj, bool mirrored, const glm::ivec4& rect);
    // Darkens what the stencil marks to the shade of the frame's light (then clears the marks).
    void DarkenMarked(const RenderFrame& frame);

  private:
    // Fits `map` to the casters and draws them; `reach` (world units) extends its depth along
    // the light past the casters so shadows land on what lies below them. False: no casters.
    bool RenderMap(ShadowMap& map, const RenderFrame& frame, const std::vector<size_t>& casters,
                   float reach);

    PassContext& ctx_;
    std::vector<size_t> movingCasters_;
    std::vector<std::pair<int, size_t>> order_;
    std::vector<Instance> instances_;
    std::vector<glm::vec3> volumeTriangles_;
    std::vector<float> volumeVertices_;
};

}  // namespace engine::gl
