/*
 * Holds what renderers share, and one that draws nothing. The base class brackets the overlay:
 * opening it makes sure a frame is open, and closing it hands finished draw data to the derived
 * class. The frame flag belongs to the derived class, which raises it in BeginFrame and lowers it
 * in Present.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/render/Overlay.h"

namespace engine {

const char* RenderPassName(RenderPass pass) {
    switch (pass) {
        case RenderPass::Plan:
            return "plan";
        case RenderPass::Shadows:
            return "shadows";
        case RenderPass::Layer:
            return "layer";
        case RenderPass::Moving:
            return "moving";
        case RenderPass::Hud:
            return "hud";
        case RenderPass::Present:
            return "present";
        case RenderPass::Count:
            break;
    }
    return "?";
}

glm::vec3 PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height || rgb.empty())
        return glm::vec3(0.0f);
    // Rows are packed with three bytes a pixel: in a picture 4 wide, (1, 2) starts at (2 * 4 + 1)
    // * 3 = 27. Widening first keeps the product from overflowing int.
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return glm::vec3(rgb[i], rgb[i + 1], rgb[i + 2]) / 255.0f;
}

Renderer::Renderer(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      overlay_(std::make_unique<Overlay>()) {}

// Defined here, where Overlay is a complete type, because destroying overlay_ needs its
// definition.
Renderer::~Renderer() = default;

void Renderer::BeginOverlay() {
    if (!frameOpen_)
        BeginFrame();
    overlay_->Begin(width_, height_, Time::unscaledDeltaTime());
}

void Renderer::EndOverlay() {
    // End gives nullptr when no overlay frame was open, so an unmatched call draws nothing.
    if (void* data = overlay_->End())
        DrawOverlay(data);
}

void Renderer::OnResize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Renderer::SetQuality(int quality) {
    quality_ = std::clamp(quality, 0, 2);
}

namespace {

class NullRenderer final : public Renderer {
  public:
    NullRenderer(int width, int height) : Renderer(width, height) {}
    void BeginFrame() override {
        frameOpen_ = true;
        counting_ = {};
    }
    void Draw(const RenderFrame&) override {
        if (!frameOpen_)
            BeginFrame();
    }
    void Present() override {
        // Counts are published only here, so Stats() keeps the previous frame's until this one is
        // finished.
        stats_ = counting_;
        frameOpen_ = false;
    }
    PixelImage ReadPixels() override { return {}; }
    bool IsNull() const override { return true; }

  protected:
    void DrawOverlay(void*) override {}
};

}  // namespace

std::unique_ptr<Renderer> CreateNullRenderer(int width, int height) {
    return std::make_unique<NullRenderer>(width, height);
}

}  // namespace engine
