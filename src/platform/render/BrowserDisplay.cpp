// Display in a browser page: the page's canvas with a WebGL 2 context (OpenGL ES 3.0). The
// canvas is sized by the page (BrowserInput follows it); the context has no antialiasing of its
// own (the renderer multisamples in its own framebuffers), but depth and stencil, as presets
// without multisampling or a smaller picture draw the scene straight into the canvas.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <string>

#include "platform/device/BrowserInput.h"
#include "platform/engine/Log.h"
#include "platform/render/Display.h"

namespace engine {
namespace {
constexpr const char* kCanvas = "#canvas";

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE g_context = 0;

// A page reads GL_RENDERER as "WebKit WebGL" whatever draws it; the debug extension, where the
// browser offers it, names what really does. Empty when the browser keeps it to itself.
std::string UnmaskedRenderer() {
    constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
    if (!emscripten_webgl_enable_extension(g_context, "WEBGL_debug_renderer_info"))
        return {};
    const auto* name = reinterpret_cast<const char*>(glGetString(kUnmaskedRenderer));
    return name ? name : "";
}

// What WebGL 2 lacks of the desktop's OpenGL 3.3, and limits a phone's GPU may set lower than
// the renderer's presets ask for, said once at start-up.
void ReportCapabilities() {
    GLint samples = 0, textureSize = 0, renderbuffer = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &samples);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    Log::Info("WebGL 2: at most {} samples, textures up to {}, render buffers up to {}", samples,
              textureSize, renderbuffer);
    Log::Info(
        "WebGL 2 has no border colour (shadow maps clamp to their edge), no base vertex "
        "(the overlay draws from offset 0) and no depth read-back (the static layer's "
        "focus stays at its default distance)");
}
}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayConfig& config, std::string* error) {
    auto fail = [&](const std::string& what) {
        const std::string message = "cannot draw in this browser: " + what;
        Log::Error("{}", message);
        if (error)
            *error = message;
        EM_ASM(
            {
                if (Module.onNoWebGL2)
                    Module.onNoWebGL2(UTF8ToString($0));
            },
            what.c_str());
        return std::unique_ptr<Display>();
    };
    // The canvas as large as it shows on the page, before the context takes its size.
    int fitW = 0, fitH = 0;
    BrowserInput::FitCanvas(&fitW, &fitH);
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    // RGBA like the renderer's own targets, which it resolves into the canvas by a blit that
    // WebGL allows only between the same formats; the page shows the canvas opaque.
    attributes.alpha = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    // Depth and stencil as the renderer's own targets have them (24 and 8 bits), so the static
    // layer's depth and stencil copy into the canvas as they do into those targets.
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_FALSE;
    // The finished frame stays readable until the next one (screenshots, the browser tests).
    attributes.preserveDrawingBuffer = EM_TRUE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    attributes.failIfMajorPerformanceCaveat = EM_FALSE;
    g_context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (g_context <= 0)
        return fail("no WebGL 2 context");
    emscripten_webgl_make_context_current(g_context);

    std::unique_ptr<Display> display(new Display());
    display->config_ = config;
    display->config_.offscreen = false;
    // The canvas has no depth or stencil: the renderer draws through a frame of its own.
    display->ownFrame_ = true;
    display->driver_ = "webgl2";
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(kCanvas, &w, &h);
    display->width_ = std::max(1, w);
    display->height_ = std::max(1, h);
    display->context_ = reinterpret_cast<void*>(static_cast<intptr_t>(g_context));
    // A browser that draws in software (SwiftShader, where the GPU is blocked or missing) gets
    // the software rasterizer's presets: the graphics card's would cost it several times the
    // frame time. The renderer's own look at GL_RENDERER sees only the masked name.
    const std::string unmasked = UnmaskedRenderer();
    if (!display->config_.deviceClass && !unmasked.empty())
        display->config_.deviceClass = DeviceClassOf(unmasked);
    Log::Info("display: {}x{} canvas, WebGL 2 on '{}'", display->width_, display->height_,
              unmasked.empty() ? reinterpret_cast<const char*>(glGetString(GL_RENDERER))
                               : unmasked.c_str());
    ReportCapabilities();
    return display;
}

Display::~Display() {
    if (context_)
        emscripten_webgl_destroy_context(
            static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

void Display::OnResize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Display::SetFullscreen(bool fullscreen) {
    // Only a gesture's own handler may ask (BrowserInput does on the first touch); F11 is the
    // browser's.
    (void)fullscreen;
}

namespace {
bool g_keptAwake = false;
}

bool Display::keptAwake() {
    return g_keptAwake;
}

void Display::KeepAwake() {
    g_keptAwake = true;
    EM_ASM({
        if (Module.keepAwake)
            Module.keepAwake();
    });
}

void Display::MakeCurrent() {
    emscripten_webgl_make_context_current(
        static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(reinterpret_cast<intptr_t>(context_)));
}

void Display::Swap() {
    // The browser shows the canvas when the animation-frame callback returns.
}

bool Display::KeepFrame(bool keep) {
    // The renderer's own frame stays; the canvas keeps what was copied into it (it is made with
    // its drawing buffer preserved).
    keepFrame_ = keep;
    return keep;
}

void Display::Present(const glm::ivec4* region) {
    // The renderer copied the frame into the canvas; the browser shows it when the callback
    // returns. The frame's alpha is the renderer's own (the sky leaves 0 there, the layer's
    // direct light elsewhere), and the page would show through a canvas that kept it: what was
    // copied is made opaque first.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (region) {
        glEnable(GL_SCISSOR_TEST);
        glScissor((*region)[0], (*region)[1], (*region)[2], (*region)[3]);
    }
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

}  // namespace engine
