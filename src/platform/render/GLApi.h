#pragma once
// The OpenGL the renderer draws with, and the few places where the two kinds it runs on differ:
// OpenGL 3.3 core on a desktop (through epoxy) and OpenGL ES 3.0 in a browser (WebGL 2). The
// renderer calls these instead of the calls one of them lacks; everything else is common.

#ifdef CUBEWELL_BROWSER
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>
#include <vector>

namespace engine::glapi {

#ifdef CUBEWELL_BROWSER
inline constexpr bool kEmbedded = true;
#else
inline constexpr bool kEmbedded = false;
#endif

// Draws with an index offset into the vertex buffer: OpenGL ES 3.0 has no base vertex, so
// there the overlay toolkit is told not to ask for one (see Overlay) and the offset is 0.
inline constexpr bool kHasBaseVertex = !kEmbedded;

// The pixel layout of colour targets: a window's own byte order (BGRA) on a desktop, so copies
// between the two are plain memory copies; WebGL takes RGBA only.
#ifdef CUBEWELL_BROWSER
inline constexpr GLenum kTargetPixelFormat = GL_RGBA;
#else
inline constexpr GLenum kTargetPixelFormat = GL_BGRA;
#endif

// A shader's source for this GL: the desktop's "#version 330 core" sources become GLSL ES 3.00
// ones (version line, default precisions) in a browser.
inline std::string ShaderSource(const std::string& desktop) {
    if constexpr (!kEmbedded)
        return desktop;
    const std::string version = "#version 330 core";
    std::string out = desktop;
    if (out.compare(0, version.size(), version) == 0)
        out.replace(0, version.size(),
                    "#version 300 es\n"
                    "precision highp float;\n"
                    "precision highp int;\n"
                    "precision highp sampler2D;\n"
                    "precision highp sampler2DShadow;");
    // GLSL ES has no screen-space interpolation: such values are interpolated in perspective.
    for (std::size_t at = out.find("noperspective "); at != std::string::npos;
         at = out.find("noperspective ", at))
        out.erase(at, 14);
    return out;
}

inline void ClearDepth(double depth) {
#ifdef CUBEWELL_BROWSER
    glClearDepthf(static_cast<float>(depth));
#else
    glClearDepth(depth);
#endif
}

// A framebuffer that writes no colour (a depth-only shadow map).
inline void DrawNoColour() {
#ifdef CUBEWELL_BROWSER
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
#else
    glDrawBuffer(GL_NONE);
#endif
}

// The glyph atlas, one byte of coverage per pixel, read as white with the coverage as alpha:
// a swizzled one-channel texture on a desktop, white RGBA where textures cannot be swizzled.
inline void UploadCoverageTexture(int width, int height, const unsigned char* coverage) {
#ifdef CUBEWELL_BROWSER
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4,
                                    255);
    for (size_t i = 0, n = static_cast<size_t>(width) * static_cast<size_t>(height); i < n; ++i)
        rgba[i * 4 + 3] = coverage[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
}

// How a shadow map reads outside its edges: as the far plane (lit) where borders exist; WebGL
// has no border colour, so there the edge texels stretch out (the map covers the whole scene).
inline void ClampShadowMap() {
#ifdef CUBEWELL_BROWSER
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#else
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
#endif
}

// The depth of one pixel of the bound read framebuffer; false where depth cannot be read
// back (WebGL), and `depth` is left as it is.
inline bool ReadDepth(int x, int y, float* depth) {
#ifdef CUBEWELL_BROWSER
    (void)x;
    (void)y;
    (void)depth;
    return false;
#else
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, depth);
    return true;
#endif
}

inline void DrawElementsBaseVertex(GLenum mode, GLsizei count, GLenum type, const void* indices,
                                   GLint baseVertex) {
#ifdef CUBEWELL_BROWSER
    (void)baseVertex;  // always 0 here (kHasBaseVertex)
    glDrawElements(mode, count, type, indices);
#else
    glDrawElementsBaseVertex(mode, count, type, indices, baseVertex);
#endif
}

}  // namespace engine::glapi
