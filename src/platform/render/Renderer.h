#pragma once
// Draws frames: the 3D pass from a RenderFrame, then the overlay (ImGui draw lists and the
// game's Gui commands) over it. The GL renderer draws with OpenGL 3.3 or ES 3.0; the null renderer
// draws nothing but still runs the overlay's ImGui frame, so UI code runs headless.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderFrame.h"

namespace engine {

class Display;
class Overlay;

// The passes of a frame, as timed (see Renderer::SetPassTiming): planning (on the processor),
// shadow maps and footprints, the static layer (built, added to, repainted, copied into the
// frame), the moving things, the HUD, and the present.
enum class RenderPass { Plan, Shadows, Layer, Moving, Hud, Present, Count };
const char* RenderPassName(RenderPass pass);

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int instances = 0;
    // How the main camera's picture started (with a static layer): copied from the layer,
    // shifted by whole pixels or warped from it to a moved camera, the layer rebuilt, or
    // everything drawn (0 or 1 each).
    int layerCopies = 0;
    int layerShifts = 0;
    int layerWarps = 0;
    int layerBuilds = 0;
    int fullDraws = 0;
    int layerAppends = 0;  // new static instances drawn into the layer
    // The frame drawn again only where it changed (0 or 1), and the pixels of the cached HUD
    // drawn afresh.
    int partialFrames = 0;
    int hudPixels = 0;
    // Processor time of every thread per pass, in milliseconds, when passes are timed.
    float passMs[static_cast<int>(RenderPass::Count)] = {};
};

// An RGB8 picture, top row first.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    bool empty() const { return rgb.empty(); }
    // Pixel at (x, y) with y counted from the top; black outside the picture.
    glm::vec3 At(int x, int y) const;
};

class Renderer {
  public:
    virtual ~Renderer();

    // Starts a frame (clears the targets).
    virtual void BeginFrame() = 0;
    // The 3D pass; may be called more than once per frame (each call draws its cameras).
    virtual void Draw(const RenderFrame& frame) = 0;
    // Opens the overlay's ImGui frame; EndOverlay draws it with the Gui commands of the frame.
    void BeginOverlay();
    void EndOverlay();
    // Shows the finished frame (swaps the window; nothing offscreen).
    virtual void Present() = 0;
    // The finished frame as RGB8, top row first (empty for the null renderer).
    virtual PixelImage ReadPixels() = 0;
    // Waits until everything submitted so far is drawn (benchmarks, timing).
    virtual void Finish() {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    virtual void OnResize(int width, int height);

    // 0 = low, 1 = normal, 2 = high; what each draws depends on the device (RenderPreset).
    // Other values are clamped.
    virtual void SetQuality(int quality);
    // Times each pass (benchmarks): the device finishes each one before the next starts, so
    // what it costs is told apart, and the frame is slower for it.
    virtual void SetPassTiming(bool on) { (void)on; }
    int Quality() const { return quality_; }
    // Draw calls, triangles and instances of the last finished frame.
    const RenderStats& Stats() const { return stats_; }
    virtual bool IsNull() const { return false; }

    Overlay& overlay() { return *overlay_; }

  protected:
    Renderer(int width, int height);
    // Draws the overlay's finished ImGui draw data (ImDrawData*).
    virtual void DrawOverlay(void* drawData) = 0;

    int width_, height_;
    int quality_ = 2;
    bool frameOpen_ = false;  // BeginFrame ran and Present has not
    RenderStats stats_;       // last finished frame
    RenderStats counting_;    // frame being drawn
    std::unique_ptr<Overlay> overlay_;
};

// A GL renderer on the display's context; nullptr and an error when shaders or fonts fail.
std::unique_ptr<Renderer> CreateGLRenderer(Display& display, std::string* error);
// Draws nothing; for --headless runs and tests.
std::unique_ptr<Renderer> CreateNullRenderer(int width, int height);

}  // namespace engine
