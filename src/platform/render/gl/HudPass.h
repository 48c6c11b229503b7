#pragma once
// The overlay over the 3D frame: the game's HUD and menus (ImGui draw lists), at the frame's
// full size. With a static layer the HUD is kept in a picture of its own, drawn over nothing:
// each frame draws again only the boxes of it where its commands changed (the clock's digits,
// the score while it counts, a button that moves) and lays it over the parts of the frame drawn
// again this frame. The overlay's windows (the developer tools) are drawn straight over the
// frame every frame. Without a static layer everything is drawn straight into the frame.

#include <vector>

#include "platform/render/BoxSet.h"
#include "platform/render/Overlay.h"
#include "platform/render/OverlayDiff.h"
#include "platform/render/gl/GLBackend.h"

struct ImDrawList;

namespace engine {
class FrameDamage;
}

namespace engine::gl {

struct PassContext;
class StaticLayerPass;

class HudPass {
  public:
    HudPass(PassContext& ctx, StaticLayerPass& layer) : ctx_(ctx), layer_(layer) {}
    ~HudPass();
    HudPass(const HudPass&) = delete;
    HudPass& operator=(const HudPass&) = delete;

    void Init();
    // The kept HUD is gone (targets made again).
    void Forget() { kept_ = false; }
    // Draws the overlay's finished ImGui draw data (ImDrawData*, nullptr: none this frame) with
    // the Gui commands of `overlay` into the frame, where `damage` says.
    void Draw(void* drawData, const Overlay& overlay, FrameDamage& damage);
    // What was drawn straight over the frame this frame (to be drawn again next frame).
    const BoxSet& drawnOver() const { return drawnOver_; }

  private:
    // Draws the whole of a draw list straight into the bound target.
    void DrawList(const ImDrawList& list);
    // Draws the Gui commands (spans) of the span list that meet `box`, clipped to it.
    void DrawSpans(const ImDrawList& list, const std::vector<OverlaySpan>& spans,
                   const ScreenBox& box);
    // Sets up the overlay programs and vertex arrays for a target of the frame's size.
    void Start();
    void Upload(const ImDrawList& list);
    // Draws a list's indices [first, first + count) of one command, clipped to `scissor`.
    void DrawRange(const ImDrawList& list, int command, unsigned first, unsigned count,
                   const ScreenBox& scissor);
    // Points the overlay's vertex attributes at vertex `firstVertex` of its buffer.
    static void BindVertices(unsigned firstVertex);
    ScreenBox ClipBox(const ImDrawList& list, int command) const;

    PassContext& ctx_;
    StaticLayerPass& layer_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    int coverage_ = -1;  // the overlay program's uCoverage as last set
    unsigned vertexOffset_ = ~0u;
    bool kept_ = false;                // the kept HUD shows `before_`
    std::vector<OverlaySpan> before_;  // the Gui commands it was drawn from
    OverlayDiff diff_;
    BoxSet changed_, cover_, drawnOver_;
    std::vector<ScreenBox> restore_, over_;
};

}  // namespace engine::gl
