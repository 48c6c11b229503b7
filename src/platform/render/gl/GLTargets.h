#pragma once
// The framebuffers a frame is drawn through: the frame itself when it is the renderer's own (a
// window's back buffer otherwise), the scene target for a 3D pass that is multisampled or scaled,
// the static layer, the cached HUD, and the shadow maps.

#include <glm/mat4x4.hpp>

#include "platform/render/RenderPreset.h"
#include "platform/render/gl/GLBackend.h"

namespace engine::gl {

class Backend;

// A framebuffer with a colour and a depth-stencil attachment (textures when sampled).
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    bool textures = false;
};

struct ShadowMap {
    GLuint fbo = 0, texture = 0;
    int size = 0;
    glm::mat4 matrix{1.0f};  // world to map coordinates (0..1, depth 0..1)
    float bias = 0.0f;       // depth bias in map depth units
    bool valid = false;      // drawn this frame (or still current, for the static map)
};

class Targets {
  public:
    explicit Targets(const Backend& backend) : backend_(backend) {}
    ~Targets() { Destroy(); }
    Targets(const Targets&) = delete;
    Targets& operator=(const Targets&) = delete;

    // Makes every target the preset needs for a frame of this size, the frame itself too when
    // `ownFrame` (offscreen, or a window without depth and stencil). `samples` comes down to 1
    // when the device turns multisampled targets down.
    void Create(int width, int height, bool ownFrame, const RenderPreset& preset, int& samples);
    void Destroy();

    void CreateTarget(Target& t, int width, int height, int samples, bool textures);
    static void DestroyTarget(Target& t);

    // The framebuffer the finished frame is drawn into (0: the window's).
    GLuint output() const { return ownFrame_ ? frame.fbo : 0; }

    Target frame;  // the finished frame, when it is the renderer's own
    // The 3D pass when it cannot go straight into the frame: multisampled or scaled. Sized for
    // the preset's scale; frames drawn while the camera turns use a smaller part of it.
    Target scene;
    Target layer;  // the static layer
    Target hud;    // the HUD drawn over nothing, kept while it does not change
    // The layer is stored upside down (as a window's back buffer is) when it is copied straight
    // into the window, so the copy is row for row.
    bool layerFlipped = false;
    // The layer's colour alone, for drawing into it while its depth is read.
    GLuint layerColour = 0;
    ShadowMap shadow;     // every caster, or the static ones with the layer on
    ShadowMap litShadow;  // 1 x 1 at the far plane: stands in for an empty map
    // With the layer: a few casters alone, fitted tightly, whose footprints fall on the layer.
    ShadowMap footprint;

  private:
    // `t` emptied and remade at `width` x `height`: a new framebuffer, bound, with nothing
    // attached yet.
    static void StartTarget(Target& t, int width, int height, bool textures);
    void CreateColorTarget(Target& t, int width, int height);
    void CreateShadowMap(ShadowMap& map, int size);
    static void DestroyShadowMap(ShadowMap& map);

    const Backend& backend_;
    bool ownFrame_ = false;
};

}  // namespace engine::gl
