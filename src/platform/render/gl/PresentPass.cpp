/*
 * Picks the framebuffer the 3D pass draws into, brings the result into the output framebuffer, and
 * shows or reads back the finished frame. BindScene records its choice in the shared context as
 * separateScene, drawWidth and drawHeight, and Resolve later copies by those values. Two flags
 * carry the state between calls: sceneDrawn_ guards against a late clear, sceneDirty_ against a
 * repeated copy. SceneDrawn therefore has to follow the 3D drawing and come before Resolve.
 */
#include "platform/render/gl/PresentPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/Log.h"
#include "platform/render/Display.h"
#include "platform/render/gl/PassContext.h"

namespace engine::gl {

void PresentPass::Begin() {
    sceneDrawn_ = false;
}

void PresentPass::BindScene() {
    const RenderPreset& preset = ctx_.preset;
    Targets& t = ctx_.targets;
    const int samples = ctx_.samples;
    const float scale = ctx_.plan.layerUse() == LayerUse::Full && ctx_.plan.cameraMoving()
                            ? std::min(preset.motionScale, preset.resolutionScale)
                            : preset.resolutionScale;
    // Rounded to the nearest pixel and never below 1: a width of 1280 at scale 0.75 gives 960.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(ctx_.width) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(ctx_.height) * scale)));
    // The target is kept between frames, so a smaller motion scale draws into its lower left
    // corner instead of allocating again.
    if ((samples > 1 || scale < 1.0f) && !t.scene.fbo) {
        t.CreateTarget(t.scene, w, h, samples, false);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Targets::DestroyTarget(t.scene);
    }
    // Without a scene framebuffer the pass goes straight into the output at full size, whatever
    // the samples and scale ask for.
    ctx_.separateScene = (samples > 1 || scale < 1.0f) && t.scene.fbo;
    if (ctx_.separateScene) {
        w = std::min(w, t.scene.width);
        h = std::min(h, t.scene.height);
    } else {
        w = ctx_.width;
        h = ctx_.height;
    }
    ctx_.drawWidth = w;
    ctx_.drawHeight = h;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.sceneFbo());
    glViewport(0, 0, w, h);
}

void PresentPass::SceneDrawn() {
    sceneDirty_ = ctx_.separateScene;
    sceneDrawn_ = true;
}

// Sets sceneDrawn_ itself, so a second call in the same frame does not wipe an overlay drawn
// since.
void PresentPass::ClearIfBlank() {
    if (sceneDrawn_)
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.output());
    glViewport(0, 0, ctx_.width, ctx_.height);
    // The scissor box and the depth mask both limit glClear, so they are reset first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    sceneDrawn_ = true;
}

// Runs once per SceneDrawn: copying again would cover what was drawn over the frame since.
void PresentPass::Resolve() {
    if (!ctx_.separateScene || !sceneDirty_)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx_.targets.scene.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ctx_.targets.output());
    const int w = ctx_.drawWidth, h = ctx_.drawHeight;
    const bool scaled = w != ctx_.width || h != ctx_.height;
    if (ctx_.samples > 1 && scaled) {
        // A multisampled source can only be resolved at its own size.
        Log::Warning("renderer: scaled multisampled target, skipping resolve");
    } else {
        glBlitFramebuffer(0, 0, w, h, 0, 0, ctx_.width, ctx_.height, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.output());
    sceneDirty_ = false;
}

void PresentPass::Present(const ScreenBox& changed) {
    if (display_.offscreen()) {
        glFlush();
        return;
    }
    if (display_.drawsOwnFrame()) {
        // What changed of the renderer's own frame, into the window.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx_.targets.output());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glBlitFramebuffer(changed.x, changed.y, changed.z, changed.w, changed.x, changed.y,
                          changed.z, changed.w, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.output());
    }
    // From corners to origin and size: (10, 20, 110, 70) becomes (10, 20, 100, 50).
    const glm::ivec4 region{changed.x, changed.y, changed.z - changed.x, changed.w - changed.y};
    display_.Present(&region);
}

PixelImage PresentPass::ReadPixels() {
    ClearIfBlank();
    Resolve();
    PixelImage img;
    img.width = ctx_.width;
    img.height = ctx_.height;
    const auto w = static_cast<size_t>(ctx_.width), h = static_cast<size_t>(ctx_.height);
    img.rgb.resize(w * h * 3);
    // Read as RGBA, the one format every API reads back.
    std::vector<uint8_t> raw(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx_.targets.output());
    if (ctx_.targets.output() == 0)
        glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, ctx_.width, ctx_.height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    for (size_t y = 0; y < h; ++y) {
        // GL returns the bottom row first and the image starts at the top: with h = 4, row 0 is
        // taken from row 3.
        const uint8_t* from = &raw[(h - 1 - y) * w * 4];
        uint8_t* to = &img.rgb[y * w * 3];
        for (size_t x = 0; x < w; ++x)
            std::memcpy(to + x * 3, from + x * 4, 3);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.output());
    return img;
}

}  // namespace engine::gl
