/*
 * Creates and frees the framebuffers for one frame size and preset. Create drops everything, then
 * builds the frame, scene, layer, HUD and shadow maps in turn, and later steps depend on how
 * earlier ones went: the sample count may drop, and a missing layer means no footprint map. Each
 * helper leaves its new framebuffer bound, which is what the completeness checks test. A target
 * that is turned down is mostly reset to an empty one, so a zero fbo means it is absent. Create
 * ends by binding the output framebuffer.
 */
#include "platform/render/gl/GLTargets.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/gl/GLBackend.h"

namespace engine::gl {

namespace {

// A texture of `format` read texel for pixel, attached to the bound framebuffer at
// `attachment`; clamped at its edges where it is read with offsets.
GLuint AttachTargetTexture(GLenum attachment, int width, int height, const TextureFormat& format,
                           bool clampToEdge) {
    // Attaches to whichever framebuffer is bound, so StartTarget must have run. The texture stays
    // bound to the active unit, and its contents are undefined until something is drawn or
    // cleared.
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, format.internalFormat, width, height, 0, format.format,
                 format.type, nullptr);
    // The default minifying filter expects mipmaps. Only level 0 exists, so without this the
    // texture would be incomplete when sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (clampToEdge) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    return texture;
}

}  // namespace

// `textures` tells which kind of GL object the two names are, so it must still be the value they
// were made with. Names that are 0, such as the depth of a colour-only target, are ignored by GL.
// The reset at the end means a second call deletes nothing.
void Targets::DestroyTarget(Target& t) {
    if (t.fbo)
        glDeleteFramebuffers(1, &t.fbo);
    if (t.textures) {
        GLuint texs[] = {t.color, t.depth};
        glDeleteTextures(2, texs);
    } else {
        GLuint rbs[] = {t.color, t.depth};
        glDeleteRenderbuffers(2, rbs);
    }
    t = Target();
}

void Targets::StartTarget(Target& t, int width, int height, bool textures) {
    // Comes before the fields are overwritten, because it needs the old `textures` flag to free
    // the old attachments.
    DestroyTarget(t);
    t.width = width;
    t.height = height;
    t.textures = textures;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
}

// Does not check completeness itself. The caller does so right after, while the framebuffer is
// still bound.
void Targets::CreateTarget(Target& t, int width, int height, int samples, bool textures) {
    StartTarget(t, width, height, textures);
    if (textures) {
        // Read texel for pixel (a warp moves a picture by a few pixels: a filtered read would
        // cost a software rasterizer four times as much for no visible gain).
        t.color =
            AttachTargetTexture(GL_COLOR_ATTACHMENT0, width, height, backend_.ColourTarget(), true);
        t.depth = AttachTargetTexture(GL_DEPTH_STENCIL_ATTACHMENT, width, height,
                                      Backend::DepthStencil(), true);
    } else {
        // A count of 0 asks for ordinary single-sample storage, so 1 becomes 0 while 4 stays 4.
        // Colour and depth must use the same count for the framebuffer to be complete.
        const GLsizei s = samples > 1 ? samples : 0;
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  t.depth);
    }
}

void Targets::CreateColorTarget(Target& t, int width, int height) {
    // Marked as textures so that DestroyTarget frees the colour with the right call. There is no
    // depth attachment, and its name stays 0.
    StartTarget(t, width, height, true);
    // Stored as the layer is, so copies are plain memory copies.
    t.color =
        AttachTargetTexture(GL_COLOR_ATTACHMENT0, width, height, backend_.ColourTarget(), false);
    // If incomplete, the target becomes empty again with fbo 0.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        DestroyTarget(t);
}

void Targets::DestroyShadowMap(ShadowMap& map) {
    if (map.fbo)
        glDeleteFramebuffers(1, &map.fbo);
    if (map.texture)
        glDeleteTextures(1, &map.texture);
    map = ShadowMap();
}

// With a size of 0 or less the map just ends up empty, which is how a preset without shadows is
// handled.
void Targets::CreateShadowMap(ShadowMap& map, int size) {
    DestroyShadowMap(map);
    if (size <= 0)
        return;
    map.size = size;
    glGenFramebuffers(1, &map.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glGenTextures(1, &map.texture);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    const TextureFormat depth = Backend::ShadowDepth();
    glTexImage2D(GL_TEXTURE_2D, 0, depth.internalFormat, size, size, 0, depth.format, depth.type,
                 nullptr);
    // Together with the compare mode below, linear filtering blends comparison results rather than
    // depths, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Outside the map reads its edge, a ring of texels kept at the far plane: lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shadow sampler now returns the result of reference <= stored depth. With 0.5 stored, a
    // reference of 0.4 passes (lit) and 0.6 fails (in shadow).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map.texture, 0);
    // There is no colour attachment, so nothing may be drawn to or read from one. Both settings
    // belong to this framebuffer object and do not affect the others.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warning("renderer: shadow map target is incomplete, drawing without shadows");
        DestroyShadowMap(map);
    }
}

void Targets::Destroy() {
    DestroyTarget(frame);
    DestroyTarget(hud);
    DestroyTarget(scene);
    DestroyTarget(layer);
    // This framebuffer borrows the layer's colour texture, which DestroyTarget has already
    // deleted, so only the framebuffer itself is left to free.
    if (layerColour)
        glDeleteFramebuffers(1, &layerColour);
    layerColour = 0;
    DestroyShadowMap(shadow);
    DestroyShadowMap(litShadow);
    DestroyShadowMap(footprint);
}

void Targets::Create(int width, int height, bool ownFrame, const RenderPreset& preset,
                     int& samples) {
    Destroy();
    // Recorded early because output() reads it at the end.
    ownFrame_ = ownFrame;
    if (ownFrame) {
        CreateTarget(frame, width, height, 1, true);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Error("renderer: frame target {}x{} is incomplete", width, height);
    }
    // Rounds to the nearest pixel and never goes below 1, since an empty attachment would be
    // incomplete: 1080 at 0.75 gives 810, and 1 at 0.25 gives 1 rather than 0.
    auto scaled = [&](float scale, int size) {
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
    };
    // The scene target holds the largest 3D pass that cannot go straight into the frame (one
    // needed only while the camera turns is made when it first does).
    const float sceneScale =
        samples > 1 || preset.resolutionScale < 1.0f ? preset.resolutionScale : 0.0f;
    // 4 samples at scale 1 give a full-size multisampled target, and 1 sample at 0.5 a half-size
    // one. With 1 sample at scale 1 the value is 0 and no target is made. Only the single-sample
    // kind has textures that a shader can read.
    if (sceneScale > 0.0f) {
        CreateTarget(scene, scaled(sceneScale, width), scaled(sceneScale, height), samples,
                     samples == 1);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: {}x multisampled target is not supported, drawing without",
                         samples);
            // `samples` is the caller's variable, so the caller learns of the change. The scale is
            // worked out again in the nested call: at full resolution it is now 0, and the scene
            // target is left out.
            samples = 1;
            Create(width, height, ownFrame, preset, samples);
            return;
        }
    }
    // Decided after the fallback above, so it sees the final sample count. Drawing into the window
    // with 1 sample at scale 1 gives true; a scale of 0.75 or an own frame gives false.
    layerFlipped = !ownFrame && samples == 1 && preset.resolutionScale >= 1.0f;
    if (preset.staticLayer) {
        CreateTarget(layer, scaled(preset.resolutionScale, width),
                     scaled(preset.resolutionScale, height), 1, true);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warning("renderer: static layer target is incomplete, drawing without it");
            // Leaves layer.fbo at 0, which the footprint step below tests.
            DestroyTarget(layer);
        } else {
            // A second framebuffer on the same colour texture, without the depth. Sampling a depth
            // texture that is attached to the framebuffer being drawn into would be a feedback
            // loop with undefined results.
            glGenFramebuffers(1, &layerColour);
            glBindFramebuffer(GL_FRAMEBUFFER, layerColour);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, layer.color,
                                   0);
        }
    }
    // Made at the full frame size, whatever the resolution scale.
    if (preset.staticLayer)
        CreateColorTarget(hud, width, height);
    CreateShadowMap(shadow, preset.shadowSize);
    if (preset.shadowSize > 0) {
        CreateShadowMap(litShadow, 1);
        glBindFramebuffer(GL_FRAMEBUFFER, litShadow.fbo);
        // glClear writes depth only while the depth mask is on, and earlier drawing may have left
        // it off.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);  // the far plane: lit
        litShadow.valid = true;
    }
    // The falling piece (or the cubes just landed) over a few units: a small map is sharp.
    if (preset.staticLayer && preset.shadowSize > 0 && layer.fbo)
        CreateShadowMap(footprint, 256);
    // The steps above leave their own framebuffers bound, so the one for the finished frame is put
    // back for the caller.
    glBindFramebuffer(GL_FRAMEBUFFER, output());
}

}  // namespace engine::gl
