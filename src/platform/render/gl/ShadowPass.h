#pragma once
// Shadows. The shadow maps: one of every caster each frame without a static layer; with it, a
// map of the layer's casters drawn when the layer is built. And the footprints: the shadows of a
// few casters on what the layer shows, each pixel's surface found again from the layer's depth
// and looked up in a small map of just those casters; for what moves over a copy of the layer
// each frame, and for still things drawn into the layer after it was built.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/BoxCast.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GLMeshes.h"

namespace engine::gl {

struct PassContext;
struct Program;
struct ShadowMap;

class ShadowPass {
  public:
    explicit ShadowPass(PassContext& ctx) : ctx_(ctx) {}

    // Draws this frame's shadow map and notes what moves whose footprints fall on the layer.
    void DrawMaps(const RenderFrame& frame);
    // This frame's casters outside the static map and the layer.
    const std::vector<size_t>& movingCasters() const { return movingCasters_; }

    // Plans the footprints of the listed instances that cast shadows, falling on `receivers`, as
    // seen through `viewProj` on a target of `size` pixels: draws their small shadow map and
    // finds the box on screen the footprints fall in (x0, y0, x1, y1). False when none.
    bool PlanFootprints(const RenderFrame& frame, const std::vector<size_t>& casters,
                        const std::vector<BoxCast::Box>& receivers, const glm::mat4& viewProj,
                        glm::ivec2 size);
    const glm::ivec4& footprintBox() const { return footprintBox_; }
    // Darkens the planned footprints into what the bound target shows, a copy of the layer: its
    // pixels lie `shift` from the layer's (stored upside down when `flipped`), whose surfaces are
    // found again through `layerInvViewProj` from `layerDepth`.
    void DrawFootprints(const RenderFrame& frame, GLuint layerDepth, glm::ivec2 layerSize,
                        const glm::mat4& layerInvViewProj, glm::ivec2 shift, bool flipped);
    // Sets the planned footprints' map and the light on a program with the footprint test
    // (reading the map from texture unit 4).
    void SetFootprints(Program& program, const RenderFrame& frame);

  private:
    // Fits `map` to the casters (or to the light's shadow region, when it has one and
    // `tight` is off) and draws them. False: no casters.
    bool RenderMap(ShadowMap& map, const RenderFrame& frame, const std::vector<size_t>& casters,
                   bool tight);

    PassContext& ctx_;
    std::vector<size_t> movingCasters_;
    std::vector<std::pair<int, size_t>> order_;
    std::vector<Instance> instances_;
    std::vector<size_t> footprintCasters_;
    glm::ivec4 footprintBox_{0};
};

}  // namespace engine::gl
