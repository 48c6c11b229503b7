#pragma once
// Where the 3D pass is drawn and how the finished frame leaves: the scene target bound for a 3D
// pass that is multisampled or scaled and resolved into the frame before the overlay, black
// under an overlay with nothing 3D, the window swapped, the frame read back.

#include "platform/render/BoxSet.h"
#include "platform/render/Renderer.h"

namespace engine {
class Display;
}

namespace engine::gl {

struct PassContext;

class PresentPass {
  public:
    PresentPass(PassContext& ctx, Display& display) : ctx_(ctx), display_(display) {}

    // A new frame: nothing drawn yet.
    void Begin();
    // Binds the target of this frame's 3D pass, at the scale the plan calls for.
    void BindScene();
    // The 3D pass is done (into the scene target when it is separate).
    void SceneDrawn();
    // Nothing 3D this frame: the overlay goes over black.
    void ClearIfBlank();
    // The scene target into the frame, once per 3D pass.
    void Resolve();
    // Shows the frame; a window that keeps its frame shows only the box that changed.
    void Present(const ScreenBox& changed);
    PixelImage ReadPixels();

  private:
    PassContext& ctx_;
    Display& display_;
    bool sceneDrawn_ = false;
    bool sceneDirty_ = false;
};

}  // namespace engine::gl
