#pragma once
// Draws the Application's scenes with a Renderer: each frame it collects the active cameras,
// the light, the render settings, mesh, sprite and line renderers and particle systems of the
// loaded scene and of the objects that survive scene loads into a RenderFrame, draws it, and
// runs the overlay pass.
// While alive it is the screen-capture provider.
//
// A mesh renderer that has looked the same for a while is handed over as static, so a renderer
// with a static layer draws it once: two frames after it comes to rest the first time, and
// after each later move four times longer than before (up to half a minute), so something that
// moves every few frames (a ticking wheel, rippling water) stops being taken for static while a
// piece that falls, lands and stays soon is. One that stays where it is while only its mesh
// changes (rippling water) is handed over as reshaping in place.
//
// Materials are read by property name: "_BaseColor" (colour and alpha), "_EmissionColor",
// "_PlayingForward" and "_AppearFXTime" (the dissolve), "_Bevel" (0 turns the rounded edges off),
// "_Alpha"; a material whose shader is "Unlit" ignores the light.

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class Renderer;
class Material;
class Camera;
class Light;
class RenderSettings;
class SpriteRenderer;
class LineRenderer;
class ParticleSystem;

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
    // A scene's render components, found again only when its structure changes.
    struct SceneParts {
        uint64_t serial = 0, version = ~0ull;
        RenderSettings* settings = nullptr;
        Light* light = nullptr;
        std::vector<Camera*> cameras;
        std::vector<MeshRenderer*> meshes;
        std::vector<SpriteRenderer*> sprites;
        std::vector<LineRenderer*> lines;
        std::vector<ParticleSystem*> particles;
    };
    MeshId MeshIdFor(const std::string& name);
    void CollectScene(Scene& scene, SceneParts& parts, RenderFrame& frame, bool& haveLight,
                      bool& haveSettings);

    // Whether what looks like `look` now has looked so long enough to count as still.
    bool StillFor(MeshRenderer::Stillness& stillness, uint64_t look);

    Renderer& renderer_;
    RenderFrame frame_;
    long frames_ = 0;         // frames collected
    uint64_t lastScene_ = 0;  // serial of the loaded scene last collected
    long sceneStart_ = 0;     // the frame the loaded scene was first collected
    unsigned qualityVersion_ = ~0u;
    std::unordered_map<std::string, MeshId> meshIds_;
    SceneParts loadedParts_, persistentParts_;
};

}  // namespace engine
