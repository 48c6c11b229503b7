#pragma once
// The one place where the two graphics APIs the renderer draws with differ: OpenGL 3.3 core (the
// desktop, through epoxy) and OpenGL ES 3.0 (phones, and WebGL 2 in the browser build, whose
// headers are its own). Everything else in the renderer is written against what both offer and
// includes GL through this header; what only one of them has, or spells differently, is asked of
// this class: the first lines of every shader (version and precisions), the pixel formats of the
// frame's own targets, and the timer queries that time passes.
//
// Left out everywhere because one of them lacks it: border colours (a shadow map keeps a ring
// of cleared texels instead), texture swizzles (the font's coverage is read by a shader variant),
// draws with a base vertex (the overlay binds its vertices at an offset), reading back depth,
// noperspective varyings, glPolygonMode, glMapBuffer and single draw-buffer calls. A window
// without depth and stencil buffers of its own (a browser's canvas) is drawn through a frame
// target of the renderer's (see Display::drawsOwnFrame).

#ifdef CUBEWELL_BROWSER
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <string>

namespace engine::gl {

enum class Api { Core33, Es30 };

// A texture's storage as glTexImage2D takes it.
struct TextureFormat {
    GLint internalFormat = 0;
    GLenum format = 0;
    GLenum type = 0;
};

class Backend {
  public:
    // The API of the context current on this thread, and what it offers.
    static Backend ForCurrentContext();
    // A backend for `api` without asking a context (tests of what each one writes).
    explicit Backend(Api api);

    Api api() const { return api_; }
    bool es() const { return api_ == Api::Es30; }
    const char* name() const;

    // The lines every shader source starts with: its version, and for ES the precisions.
    const std::string& ShaderPreamble() const { return preamble_; }
    // Colour textures the renderer draws into and copies between (the static layer, the kept
    // frame): on the desktop in the window's own byte order, so a copy into the window is a
    // plain memory copy on a software rasterizer.
    TextureFormat ColourTarget() const;
    // Depth and stencil drawn into and sampled (the layer's depth), and depth compared by the
    // shadow maps.
    static TextureFormat DepthStencil();
    static TextureFormat ShadowDepth();

    // Most samples a multisampled target may have (1: none).
    int maxSamples() const { return maxSamples_; }
    // Whether passes can be timed on the device (GL_TIME_ELAPSED queries).
    bool timerQueries() const { return timerQueries_; }
    GLenum TimeElapsedTarget() const;
    // One line for the log: the API and what this context lacks of what the renderer can use.
    std::string Describe() const;

  private:
    Api api_;
    std::string preamble_;
    int maxSamples_ = 1;
    bool timerQueries_ = false;
};

}  // namespace engine::gl
