#include "platform/render/gl/GLBackend.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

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

namespace {

bool HasExtension(const char* name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, i));
            e && std::strcmp(e, name) == 0)
            return true;
    return false;
}

}  // namespace

Backend Backend::ForCurrentContext() {
    // An ES context's version string starts "OpenGL ES" (WebGL 2's too).
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const bool es = version && std::strncmp(version, "OpenGL ES", 9) == 0;
    Backend backend(es ? Api::Es30 : Api::Core33);
    GLint samples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    backend.maxSamples_ = std::max(1, samples);
    // Desktop GL has them from 3.3 on; ES and WebGL 2 only through an extension (which a
    // browser may withhold).
    backend.timerQueries_ = !backend.es() || HasExtension("GL_EXT_disjoint_timer_query") ||
                            HasExtension("GL_EXT_disjoint_timer_query_webgl2");
    return backend;
}

const char* Backend::name() const {
    return es() ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

TextureFormat Backend::ColourTarget() const {
#ifndef CUBEWELL_BROWSER
    // An unsized format given BGRA pixels: the driver keeps the texture in the window's byte
    // order, so copies between the two are plain memory copies and one shader variant draws
    // into both.
    if (!es())
        return {GL_RGBA, GL_BGRA, GL_UNSIGNED_BYTE};
#endif
    return {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE};
}

TextureFormat Backend::DepthStencil() {
    return {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8};
}

TextureFormat Backend::ShadowDepth() {
    // Sixteen bits part a map's depth range (tens of world units) finer than its bias.
    return {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT};
}

GLenum Backend::TimeElapsedTarget() const {
    // GL_TIME_ELAPSED, and GL_TIME_ELAPSED_EXT of ES (not in its headers) has the same value.
    constexpr GLenum kTimeElapsed = 0x88BF;
    return timerQueries_ ? kTimeElapsed : 0;
}

std::string Backend::Describe() const {
    return fmt::format("{}, up to {}x multisampling{}", name(), maxSamples_,
                       timerQueries_ ? "" : ", passes not timed on the device");
}

}  // namespace engine::gl
