#pragma once
// The OpenGL renderer (3.3 core, or ES 3.0: see gl/GLBackend.h), in two halves: the frame plan
// (FramePlan.h) says what a frame draws, and the passes in gl/ draw it: the shadow maps, the
// static layer, the moving things, the HUD, and the present. In a window the frame is drawn
// straight into the window's back buffer; offscreen, into a frame target of the configured size.
// The 3D pass goes into a separate scene target when it is multisampled or drawn at a reduced
// size, and is scaled into the frame before the overlay is drawn at full size. ReadPixels reads
// the finished frame (before Present).
//
// What each quality preset draws depends on the device (see RenderPreset).

#include <memory>
#include <string>

#include "platform/render/FrameDamage.h"
#include "platform/render/FramePlan.h"
#include "platform/render/RenderPreset.h"
#include "platform/render/Renderer.h"
#include "platform/render/gl/GLBackend.h"
#include "platform/render/gl/GLMeshes.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/GLTargets.h"
#include "platform/render/gl/GLTextures.h"
#include "platform/render/gl/HudPass.h"
#include "platform/render/gl/MeshDrawer.h"
#include "platform/render/gl/MovingPass.h"
#include "platform/render/gl/PassContext.h"
#include "platform/render/gl/PresentPass.h"
#include "platform/render/gl/ShadowPass.h"
#include "platform/render/gl/StaticLayerPass.h"

namespace engine {

class Display;

class GLRenderer final : public Renderer {
  public:
    explicit GLRenderer(Display& display);
    ~GLRenderer() override;

    bool Init(std::string* error);

    void BeginFrame() override;
    void Draw(const RenderFrame& frame) override;
    void Present() override;
    PixelImage ReadPixels() override;
    void Finish() override { glFinish(); }
    void OnResize(int width, int height) override;
    void SetQuality(int quality) override;
    void SetPassTiming(bool on) override { ctx_.timing = on; }

    DeviceClass deviceClass() const { return ctx_.device; }
    const RenderPreset& preset() const { return ctx_.preset; }
    int samples() const { return ctx_.samples; }
    float resolutionScale() const { return ctx_.preset.resolutionScale; }
    bool shadowsEnabled() const { return ctx_.preset.shadowSize > 0; }

  protected:
    void DrawOverlay(void* drawData) override;

  private:
    void CreateTargets();

    Display& display_;
    bool liveMeshesBefore_ = true;  // MeshLibrary's live updates when this renderer came
    bool initialised_ = false;
    int maxSamples_ = 1;
    // The frame keeps its pixels from one frame to the next (offscreen, or a window that keeps
    // its back buffer), so it may be drawn again only where it changed.
    bool keptFrame_ = false;
    bool hudDrawn_ = false;  // the HUD went over this frame

    gl::Backend backend_{gl::Api::Core33};
    gl::Programs programs_{backend_};
    gl::Meshes meshes_;
    gl::Textures textures_;
    gl::Targets targets_{backend_};
    FramePlanner planner_;
    FrameDamage damage_;
    gl::PassContext ctx_{backend_, programs_, meshes_, textures_, targets_, planner_};
    gl::MeshDrawer drawer_{ctx_};
    gl::ShadowPass shadows_{ctx_};
    gl::StaticLayerPass layer_{ctx_, drawer_, shadows_};
    gl::MovingPass moving_{ctx_, drawer_};
    gl::HudPass hud_{ctx_, layer_};
    gl::PresentPass present_;
    std::vector<CameraPlan> cameras_;
    std::vector<ScreenBox> restore_;
};

}  // namespace engine
