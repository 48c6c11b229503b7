#pragma once
// The static layer: what stands still, drawn once into a cached colour and depth layer by the
// main camera. Built afresh, added to where new still things arrive, repainted where what
// reshapes in place (water) has a new shape, and each frame brought into the frame: copied as it
// is, shifted by whole pixels, or warped by its depth to a camera that moved a little, with the
// shadows of what moves darkened into it. A frame drawn in part takes the layer only into the
// boxes it draws again.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/BoxCast.h"
#include "platform/render/BoxSet.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GLBackend.h"

namespace engine::gl {

struct PassContext;
class MeshDrawer;
class ShadowPass;

class StaticLayerPass {
  public:
    StaticLayerPass(PassContext& ctx, MeshDrawer& drawer, ShadowPass& shadows)
        : ctx_(ctx), drawer_(drawer), shadows_(shadows) {}
    ~StaticLayerPass();
    StaticLayerPass(const StaticLayerPass&) = delete;
    StaticLayerPass& operator=(const StaticLayerPass&) = delete;

    void Init();
    // The layer's pixels are gone (targets made again).
    void Forget();

    // What the main camera does with the layer before anything is drawn over the frame: build
    // it, draw new still things into it, repaint what reshaped; where this frame's copy lies
    // (its shift), and the shadows of what moves on it (their box joins what is drawn over the
    // layer).
    void Prepare(const RenderFrame& frame, const RenderCamera& camera, const CameraPlan& plan);
    // Brings the layer into the frame as the plan says (the viewport's target is bound): all of
    // it, or only into `restore` when the frame is drawn in part; then darkens the shadows of
    // what moves on it.
    void Draw(const RenderFrame& frame, const CameraPlan& plan, bool partial,
              const std::vector<ScreenBox>& restore);
    // Copies the layer's colour, unshifted, into boxes of the frame (drawn in part, a frame
    // takes the layer as it lies).
    void CopyColour(const std::vector<ScreenBox>& boxes, GLuint target);

    // Changes whenever the layer's pixels change other than where TakeRepainted says.
    uint64_t version() const { return version_; }
    // This frame's shift of the layer's copy, in whole pixels.
    glm::ivec2 shift() const { return shift_; }
    // Where the layer was drawn again since last asked (frame pixels, rows from the bottom).
    const BoxSet& TakeRepainted();

  private:
    void Build(const RenderFrame& frame, const RenderCamera& camera, const glm::mat4& view,
               const glm::mat4& proj);
    void Append(const RenderFrame& frame);
    void RepaintReshaped(const RenderFrame& frame);
    void AddStaticBoxes(const RenderFrame& frame, const std::vector<size_t>& meshes);
    // Notes the instances that reshape in place among `meshes`, as drawn into the layer now.
    void NoteReshaping(const RenderFrame& frame, const std::vector<size_t>& meshes);
    void EnsureGrid();
    // Where the layer's centre point has moved on screen for this camera, in whole pixels.
    glm::ivec2 ShiftFor(const glm::mat4& view, const RenderCamera& camera) const;
    // Copies the layer's depth and stencil into `rect` of the viewport, shifted as this frame's
    // copy of the layer is.
    void CopyDepth(const glm::ivec4& rect, int vx, int vy, int vw, int vh);
    // Copies what `mask` says of the layer, unshifted, into a box of the frame.
    void CopyBox(const ScreenBox& box, GLbitfield mask);

    PassContext& ctx_;
    MeshDrawer& drawer_;
    ShadowPass& shadows_;
    glm::mat4 proj_{1.0f};  // as drawn into the layer (upside down when the layer is)
    float focus_ = 10.0f;   // distance to what the layer shows at its centre
    uint64_t version_ = 0;
    BoxSet repainted_, taken_;
    // This frame's footprints of what moves are planned (over a copy of the layer).
    bool footprints_ = false;
    // A copy of the layer (shifted or not) brings its colour whole but its depth and stencil
    // only where something is drawn over it: nothing else reads them.
    bool depthUnderDrawnOnly_ = false;
    glm::ivec2 shift_{0};  // this frame's shift of the copy
    // World boxes around what the layer holds (where shadows fall).
    std::vector<BoxCast::Box> staticBoxes_;
    // What reshapes in place in the layer (rippling water), by look: its mesh, the version of
    // the mesh last drawn there and when.
    struct Reshaping {
        uint64_t look = 0;
        MeshId mesh = 0;
        uint32_t drawn = 0;
        long painted = 0;
    };
    std::vector<Reshaping> reshaping_;
    std::vector<size_t> list_;
    GLuint gridVao_ = 0, gridVbo_ = 0, gridIbo_ = 0;
    int gridIndexCount_ = 0, gridWidth_ = 0, gridHeight_ = 0;
};

}  // namespace engine::gl
