#pragma once
// Draws the Application's scenes with a Renderer: each frame it collects the active cameras,
// the light, the render settings, mesh, sprite and line renderers and particle systems of the
// loaded scene and of the objects that survive scene loads into a RenderFrame, draws it, and
// runs the overlay pass.
// While alive it is the screen-capture provider.
//
// Materials are read by property name: "_BaseColor" (colour and alpha), "_EmissionColor",
// "_PlayingForward" and "_AppearFXTime" (the dissolve), "_Bevel" (0 turns the rounded edges off),
// "_Alpha"; a material whose shader is "Unlit" ignores the light.

#include <string>
#include <unordered_map>

#include "platform/engine/Application.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class Renderer;
class Material;

class ScenePresenter : public FramePresenter {
  public:
    explicit ScenePresenter(Renderer& renderer);
    ~ScenePresenter() override;
    ScenePresenter(const ScenePresenter&) = delete;
    ScenePresenter& operator=(const ScenePresenter&) = delete;

    void RenderScenes(Scene& loaded, Scene& persistent) override;
    void BeginOverlay() override;
    void EndOverlay() override;
    void Present() override;

    // Fills `frame` from the scenes as they are now.
    void Collect(Scene& loaded, Scene& persistent, RenderFrame& frame);
    // The frame drawn last.
    const RenderFrame& lastFrame() const { return frame_; }
    Renderer& renderer() { return renderer_; }

    static RenderMaterial ToRenderMaterial(const Material& material);

  private:
    MeshId MeshIdFor(const std::string& name);
    void CollectScene(Scene& scene, RenderFrame& frame, bool& haveLight, bool& haveSettings);

    Renderer& renderer_;
    RenderFrame frame_;
    unsigned qualityVersion_ = ~0u;
    std::unordered_map<std::string, MeshId> meshIds_;
};

}  // namespace engine
