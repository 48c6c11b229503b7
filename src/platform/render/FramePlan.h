#pragma once
// What a frame draws, decided before anything is drawn and apart from how it is drawn: the first
// half of the renderer, free of any graphics API (the GL passes in gl/ are the second).
//
// With a static layer, the main camera's opaque instances that stand still are drawn once into a
// cached colour and depth layer. Each frame the planner finds those instances, compares them and
// the camera with what the layer was drawn from, and says how the main camera's picture starts:
// copied from the layer as it is while the camera stays put, shifted by whole pixels while it
// shakes, warped by the layer's depth while it glides, the layer built afresh once the camera is
// still again, or everything drawn. It also says which instances the layer and the static
// shadow map already hold, and, per camera, what is drawn over the layer and where on screen.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/BoxCast.h"
#include "platform/render/BoxSet.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderPreset.h"

namespace engine {

enum class LayerUse { None, Copy, Shift, Warp, Build, Full };

// Whether the instance is drawn by a camera whose layer mask is `mask`.
bool Visible(unsigned mask, int layer);
// Alpha of the instance as drawn (base colour times material alpha).
float Alpha(const RenderMaterial& m);
bool IsDissolving(const RenderMaterial& m);
// How far the dissolve is (0..1); dissolved debris stops casting shadows half way.
float DissolveProgress(const RenderMaterial& m, float time);
// The box in world space around a mesh's own box placed by `world`.
BoxCast::Box WorldBox(const MeshBounds& bounds, const glm::mat4& world);
// How far apart two views are: the distance between the eyes and the angle between the
// orientations (radians).
void ViewDelta(const glm::mat4& a, const glm::mat4& b, float& move, float& angle);
bool ViewsWithin(const glm::mat4& a, const glm::mat4& b, float maxMove, float maxAngle);

// One camera's part of the frame.
struct CameraPlan {
    size_t camera = 0;
    bool main = false;
    LayerUse use = LayerUse::None;
    int vx = 0, vy = 0, vw = 0, vh = 0;  // viewport in the 3D pass's pixels
    glm::mat4 view{1.0f}, proj{1.0f}, viewProj{1.0f};
    glm::vec3 cameraPos{0.0f};
    bool mirrored = false;  // a mirrored view turns the winding of every triangle
    glm::vec4 planes[6]{};  // the frustum's, normalised
    // Meshes drawn this frame (not from the layer) and in view: opaque, and blended.
    std::vector<size_t> opaque, blended;
    // Whether the box on screen of what is drawn over the layer could be told, and the box
    // (x, y, width, height within the viewport).
    bool bounded = true;
    glm::ivec4 drawn{0};
    // A copy of the layer needs its depth only under what is drawn over it.
    bool depthUnderDrawnOnly = false;

    bool layered() const {
        return use == LayerUse::Copy || use == LayerUse::Shift || use == LayerUse::Warp ||
               use == LayerUse::Build;
    }
};

class FramePlanner {
  public:
    // Once per frame, before anything is drawn: the main camera (the first to draw, over the
    // whole screen, clearing it; only when `layerSize` is not empty, that is with a static
    // layer), what the layer holds and how the main camera starts.
    void Plan(const RenderFrame& frame, const RenderPreset& preset, glm::ivec2 layerSize,
              uint64_t setting, long frameNumber);
    // Per camera, once the 3D pass's size is known.
    void PlanCamera(const RenderFrame& frame, size_t camera, int drawWidth, int drawHeight,
                    CameraPlan& out);
    // The layer's pixels are gone (targets made again): it is built afresh when next used.
    void Forget() { layerValid_ = false; }

    // Cameras in drawing order, and the main one (-1: none).
    const std::vector<size_t>& cameraOrder() const { return cameraOrder_; }
    long mainCamera() const { return main_; }
    LayerUse layerUse() const { return use_; }
    bool cameraMoving() const { return cameraMoving_; }
    // The layers whose instances cast shadows this frame (the first camera's).
    unsigned shadowMask() const { return shadowMask_; }
    // Whether an instance casts a shadow this frame.
    bool Casts(const RenderFrame& frame, const MeshInstance& m) const;

    // This frame's static instances (indices into the frame's meshes) and their looks.
    const std::vector<size_t>& statics() const { return static_; }
    uint64_t look(size_t mesh) const { return looks_[mesh]; }
    // By mesh index: drawn from the layer this frame; its shadow is in the static map.
    bool inLayer(size_t mesh) const { return inLayer_[mesh] != 0; }
    bool inStaticMap(size_t mesh) const { return inStaticMap_[mesh] != 0; }
    // Static instances not in the layer yet, drawn into it this frame (the layer is copied as
    // it stands).
    const std::vector<size_t>& appended() const { return extras_; }
    bool appends() const { return appendExtras_; }
    // The layer stands for this frame's static instances (some may still be appended).
    bool layerUsable() const { return layerUsable_; }
    // The view the layer was drawn from.
    const glm::mat4& layerView() const { return layerView_; }

    // Where things are drawn over the layer this frame (frame pixels, rows from the bottom);
    // `drawnKnown` false when it cannot be told (then the whole frame).
    void AddDrawn(ScreenBox box, int width, int height) {
        drawn_.Add(box, ScreenBox(0, 0, width, height));
    }
    const BoxSet& drawn() const { return drawn_; }
    bool drawnKnown() const { return drawnKnown_; }

  private:
    void Classify(const RenderFrame& frame, unsigned mainMask);
    LayerUse PlanLayer(const RenderFrame& frame, const RenderCamera& camera,
                       const RenderPreset& preset, long frameNumber);
    uint64_t LayerKey(const RenderFrame& frame, const RenderCamera& camera, glm::ivec2 layerSize,
                      uint64_t setting) const;
    // Whether a mesh instance may show inside the view (its bounding sphere against planes).
    static bool InView(const MeshInstance& m, const glm::vec4* planes);
    // The box on screen (x, y, width, height within the viewport) of what `camera` draws over
    // the layer: the listed meshes, sprites, particles and lines, and each one's box
    // (objectBoxes_); false when it cannot be bounded (something reaches behind the camera).
    bool MovingRect(const RenderFrame& frame, const RenderCamera& camera,
                    const std::vector<size_t>& meshes, const glm::mat4& viewProj, int vw, int vh,
                    glm::ivec4& rect);

    // What the layer was drawn from.
    bool layerValid_ = false;
    uint64_t layerKey_ = 0;
    glm::mat4 layerView_{1.0f};
    long layerBuiltFrame_ = -1000;
    // The looks (LookOf) of the instances in the layer, sorted: the layer stays usable while
    // every one of them is still there, static and unchanged; static instances that are not in
    // it yet are drawn with what moves until the layer is rebuilt.
    std::vector<uint64_t> layerLooks_;
    // Those drawn into it since it was built, sorted: their shadows are not in the static map.
    std::vector<uint64_t> appendedLooks_;
    int appendedCasters_ = 0;  // casters drawn into the layer since it was built
    glm::mat4 lastView_{1.0f};
    bool haveLastView_ = false;

    // This frame.
    std::vector<size_t> cameraOrder_;
    long main_ = -1;
    unsigned shadowMask_ = ~0u;
    LayerUse use_ = LayerUse::None;
    uint64_t frameKey_ = 0;
    bool cameraMoving_ = false;
    bool layerUsable_ = false;
    bool appendExtras_ = false;
    std::vector<size_t> static_;        // static and opaque, seen by the main camera
    std::vector<uint64_t> looks_;       // LookOf of each frame mesh in static_ (by mesh index)
    std::vector<uint64_t> frameLooks_;  // the looks of static_, sorted
    std::vector<char> inLayer_, inStaticMap_;
    std::vector<size_t> extras_;
    bool drawnKnown_ = false;
    BoxSet drawn_;
    std::vector<size_t> movingScratch_;
    std::vector<ScreenBox> objectBoxes_;
};

}  // namespace engine
