#include "platform/render/gl/GLBackend.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine::gl {

Backend::Backend(Api api) : api_(api) {
    if (es()) {
        // Fragment shaders of ES have no default float precision, and none at all for shadow
        // samplers; world positions and depths need high precision.
        preamble_ =
            "#version 300 es\n"
            "precision highp float;\n"
            "precision highp int;\n"
            "precision highp sampler2D;\n"
            "precision highp sampler2DShadow;\n";
    } else {
        preamble_ = "#version 330 core\n";
    }
}

Backend Backend::ForCurrentContext() {
    // epoxy tells ES contexts from desktop ones (their version string starts "OpenGL ES").
    Backend backend(epoxy_is_desktop_gl() ? Api::Core33 : Api::Es30);
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    backend.maxSamples_ = std::max(1, samples);
    // Desktop GL has them from 3.3 on; ES and WebGL 2 only through an extension (which a
    // browser may withhold).
    backend.timerQueries_ = !backend.es() ||
                            epoxy_has_gl_extension("GL_EXT_disjoint_timer_query") ||
                            epoxy_has_gl_extension("GL_EXT_disjoint_timer_query_webgl2");
    return backend;
}

const char* Backend::name() const {
    return es() ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

TextureFormat Backend::ColourTarget() const {
    if (es())
        return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
    // An unsized format given BGRA pixels: the driver keeps the texture in the window's byte
    // order, so copies between the two are plain memory copies and one shader variant draws
    // into both.
    return {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE};
}

TextureFormat Backend::DepthStencil() {
    return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
}

TextureFormat Backend::ShadowDepth() {
    // Sixteen bits part a map's depth range (tens of world units) finer than its bias.
    return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
}

GLenum Backend::TimeElapsedTarget() const {
    // GL_TIME_ELAPSED_EXT has the same value.
    return timerQueries_ ? GL_TIME_ELAPSED : 0;
}

std::string Backend::Describe() const {
    return fmt::format("{}, up to {}x multisampling{}", name(), maxSamples_,
                       timerQueries_ ? "" : ", passes not timed on the device");
}

}  // namespace engine::gl
