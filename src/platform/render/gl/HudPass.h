#pragma once
// The overlay over the 3D frame: the game's HUD and menus (ImGui draw lists), drawn at the
// frame's full size. Screens where nothing is in play dim the whole frame under their menus:
// the layer dimmed under the overlay's commands up to the dimmer is kept, and while the layer
// and those commands stay the same it is copied in instead of blended again (except where
// something is drawn over the layer).

#include <epoxy/gl.h>

#include <cstdint>
#include <glm/vec4.hpp>
#include <vector>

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
    // The kept dimmed frame is gone (targets made again).
    void Forget() { dimmedValid_ = false; }
    // Draws the overlay's finished ImGui draw data (ImDrawData*) into the frame.
    void Draw(void* drawData);

  private:
    // A place in the overlay's commands: an element (index) of a command of a list.
    struct OverlayPos {
        int list = 0, command = 0;
        unsigned element = 0;
    };
    // Draws the overlay's elements from `from` up to (not including) `to`, their clip
    // rectangles narrowed to `clamp` when given (frame pixels, x0, y0, x1, y1, rows from the
    // bottom), into a target stored upside down when `flipped`.
    void DrawCommands(const void* drawData, const OverlayPos& from, const OverlayPos& to,
                      const glm::ivec4* clamp, bool flipped);
    // Points the overlay's vertex attributes at vertex `firstVertex` of its buffer.
    static void BindVertices(unsigned firstVertex);
    // Copies the kept dimmed frame into the frame everywhere but the holes (which do not meet).
    void CopyDimmedAround(const std::vector<glm::ivec4>& holes);
    // The overlay's dimmer: one flat rectangle over the whole frame (drawn under the menus of
    // screens where nothing is in play); `end` is the place just after it.
    bool FindDimmer(const void* drawData, OverlayPos& end) const;
    // A hash of the overlay up to `end`, and of the layer.
    uint64_t DimmedKey(const void* drawData, const OverlayPos& end) const;

    PassContext& ctx_;
    StaticLayerPass& layer_;
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    bool dimmedValid_ = false;
    uint64_t dimmedKey_ = 0;
};

}  // namespace engine::gl
