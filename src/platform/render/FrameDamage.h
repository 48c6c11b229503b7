#pragma once
// What of a kept frame must be drawn again. When the frame's pixels stay from one frame to the
// next (a window that keeps its back buffer, the renderer's own frame offscreen), a frame whose
// 3D pass starts from the static layer lying as it lay in the last frame is drawn again only
// where things move over it, where they moved last frame, where the layer changed, and where
// the HUD changed; everywhere else the frame already shows the layer with the HUD over it.
//
// Per frame: Begin, then for each 3D pass Scene (the first decides whether the frame is drawn
// in part), then Hud, then End. `fresh` is where the frame holds this frame's 3D and no HUD yet:
// the HUD is laid over exactly that.

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/render/BoxSet.h"

namespace engine {

class FrameDamage {
  public:
    // Nothing is known of the frame's pixels: the next frame is drawn whole.
    void Forget() { known_ = false; }
    // A new frame of `size` (x0, y0, x1, y1); `kept`: it still holds the last frame's pixels.
    void Begin(const ScreenBox& size, bool kept);

    // How a 3D pass starts: from the layer at `version`, copied shifted by `shift` (`fromLayer`
    // false: it draws the whole frame), with things drawn over it in `drawn` and the layer drawn
    // again in `relaid` since the last frame. Fills `restore` with the boxes the layer is copied
    // into first (everything when the frame is drawn whole) and returns whether the frame is
    // drawn in part.
    bool Scene(bool fromLayer, uint64_t version, glm::ivec2 shift, const BoxSet& drawn,
               const BoxSet& relaid, std::vector<ScreenBox>& restore);
    // Whether the frame is drawn in part (only where `fresh` says).
    bool partial() const { return partial_; }

    // The HUD, which differs from what the frame shows in `changed`: fills `restore` with the
    // parts of it that hold an old HUD (the layer is copied there first), and `over` with the
    // boxes the HUD is laid over (they do not meet).
    void Hud(const BoxSet& changed, std::vector<ScreenBox>& restore, std::vector<ScreenBox>& over);
    // The frame is finished; `extra` was drawn over it after the HUD (the overlay's windows) and
    // must be drawn again next frame. Returns the box of the frame that changed.
    ScreenBox End(const BoxSet& extra);

  private:
    ScreenBox size_{0};
    bool known_ = false;      // the frame's pixels are what the last frame left
    bool kept_ = false;       // this frame started from them
    bool partial_ = false;    // drawn only where fresh_ says
    bool sceneSeen_ = false;  // a 3D pass ran this frame
    uint64_t version_ = 0;    // the layer's placement last frame
    glm::ivec2 shift_{0};
    BoxSet fresh_;        // this frame's 3D, no HUD yet
    BoxSet drawnNow_;     // drawn over the layer this frame
    BoxSet drawnBefore_;  // and last frame
    BoxSet changed_;      // all that changed this frame
    BoxSet scratch_;
    std::vector<ScreenBox> pieces_;
};

}  // namespace engine
