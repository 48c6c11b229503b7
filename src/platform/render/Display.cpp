#include "platform/render/Display.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <epoxy/gl.h>
#include <epoxy/glx.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/engine/Globals.h"
#include "platform/engine/LeakReport.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

// What SDL keeps after its last subsystem closed (hints, its message-bus connection) goes at the
// end of the program.
const GlobalState kSdl(GlobalScope::Process, nullptr, &SDL_Quit);

constexpr int kMinWindowWidth = 320;
constexpr int kMinWindowHeight = 480;

// The screen is kept awake from the first ask to the end of the process.
bool g_keptAwake = false;
const GlobalState kKeptAwake(GlobalScope::Process, [] { g_keptAwake = false; });

// Threads of Mesa's software rasterizer, unless the user chose.
constexpr unsigned kSoftwareThreads = 4;

std::string DriverName(bool offscreen) {
    if (const char* current = SDL_GetCurrentVideoDriver())
        return current;
    if (offscreen)
        return "offscreen";
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    return env && *env ? env : "default";
}

}  // namespace

std::unique_ptr<Display> Display::Create(const DisplayConfig& config, std::string* error) {
    auto fail = [&](const std::string& what, const std::string& driver) {
        std::string message = fmt::format(
            "cannot open the display ({}) with video driver '{}': "
            "{}; try --headless or --offscreen",
            what, driver, SDL_GetError());
        Log::Error("{}", message);
        if (error)
            *error = message;
        return std::unique_ptr<Display>();
    };
    if (config.width <= 0 || config.height <= 0)
        return fail(fmt::format("bad size {}x{}", config.width, config.height),
                    config.offscreen ? "offscreen" : "default");

    if (config.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Mesa's software rasterizer starts a thread per core unless told otherwise; for a frame of
    // this size more than a few cost more processor time (handing out and waiting for the work)
    // than they save. A value the user set is kept.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    setenv("LP_NUM_THREADS", std::to_string(std::min(cores, kSoftwareThreads)).c_str(), 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail("video init failed", DriverName(config.offscreen));

    std::unique_ptr<Display> display(new Display());
    display->config_ = config;
    display->driver_ = DriverName(config.offscreen);

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, config.gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        config.gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // The renderer anti-aliases in its own framebuffers; the window needs no samples.
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!config.offscreen) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (config.fullscreen)
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    display->window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
    if (!display->window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("window creation failed", display->driver_);
    }
    display->context_ = SDL_GL_CreateContext(display->window_);
    if (!display->context_) {
        std::string driver = display->driver_;
        display.reset();
        return fail(config.gles ? "no OpenGL ES 3.0 context" : "no OpenGL 3.3 core context",
                    driver);
    }
    SDL_GL_MakeCurrent(display->window_, display->context_);
    const int needed = config.gles ? 30 : 33;
    if (epoxy_gl_version() < needed) {
        std::string driver = display->driver_;
        int version = epoxy_gl_version();
        display.reset();
        return fail(
            fmt::format("OpenGL{} {}.{} is too old, {}.{} is needed", config.gles ? " ES" : "",
                        version / 10, version % 10, needed / 10, needed % 10),
            driver);
    }
    if (!config.offscreen) {
        SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);
        // The layout needs room for its touch targets; smaller windows are refused by the
        // window system rather than squeezed.
        SDL_SetWindowMinimumSize(display->window_, kMinWindowWidth, kMinWindowHeight);
        display->fullscreen_ = config.fullscreen;
        // The window shows at once, black, while the renderer and the first scene load.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(display->window_);
    }

    if (!config.offscreen) {
        // A window of X11 drawn through GLX may show parts of its back buffer without a swap,
        // which leaves the back buffer as it is (other window systems swap).
        SDL_SysWMinfo wm;
        SDL_VERSION(&wm.version);
        if (SDL_GetWindowWMInfo(display->window_, &wm) && wm.subsystem == SDL_SYSWM_X11 &&
            glXGetCurrentContext() != nullptr) {
            ::Display* x = glXGetCurrentDisplay();
            display->canKeepFrame_ =
                x && epoxy_has_glx_extension(x, DefaultScreen(x), "GLX_MESA_copy_sub_buffer");
        }
        SDL_AddEventWatch(&Display::WatchWindow, display.get());
        display->watching_ = true;
    }

    int w = config.width, h = config.height;
    if (!config.offscreen)
        SDL_GL_GetDrawableSize(display->window_, &w, &h);
    display->width_ = std::max(1, w);
    display->height_ = std::max(1, h);
    Log::Info("display: {}x{} on video driver '{}', {}", display->width_, display->height_,
              display->driver_, reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return display;
}

Display::~Display() {
    if (watching_)
        SDL_DelEventWatch(&Display::WatchWindow, this);
    // Closing the video subsystem unloads the GL driver; a leak report still has to name it.
    LeakReport::KeepLoadedLibraries();
    if (context_)
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Display::OnResize(int width, int height) {
    if (config_.offscreen) {
        // The offscreen surface is whatever size the renderer's framebuffer is.
        width_ = std::max(1, width);
        height_ = std::max(1, height);
        return;
    }
    int w = width, h = height;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

void Display::SetFullscreen(bool fullscreen) {
    if (config_.offscreen || !window_ || fullscreen == fullscreen_)
        return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("Cannot {} full screen: {}", fullscreen ? "enter" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = fullscreen;
    Log::Info("Window {}", fullscreen ? "fills the screen" : "back to its size");
}

bool Display::keptAwake() {
    return g_keptAwake;
}

void Display::KeepAwake() {
    g_keptAwake = true;
    // The screen saver can only be held off once video is up; a window does that by default,
    // and asking again keeps it so whatever a hint said.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_DisableScreenSaver();
}

void Display::MakeCurrent() {
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Display::Swap() {
    if (!config_.offscreen)
        SDL_GL_SwapWindow(window_);
}

int Display::WatchWindow(void* display, SDL_Event* event) {
    auto* self = static_cast<Display*>(display);
    if (event->type == SDL_WINDOWEVENT &&
        event->window.windowID == SDL_GetWindowID(self->window_)) {
        switch (event->window.event) {
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                self->showAll_ = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

bool Display::KeepFrame(bool keep) {
    if (config_.offscreen)
        return keep;
    keepFrame_ = keep && canKeepFrame_;
    showAll_ = true;
    return keepFrame_;
}

void Display::Present(const glm::ivec4* region) {
    if (config_.offscreen)
        return;
    if (!keepFrame_) {
        SDL_GL_SwapWindow(window_);
        return;
    }
    const bool all = showAll_ || !region;
    showAll_ = false;
    const int x = all ? 0 : std::clamp(region->x, 0, width_);
    const int y = all ? 0 : std::clamp(region->y, 0, height_);
    const int w = all ? width_ : std::clamp(region->z, 0, width_ - x);
    const int h = all ? height_ : std::clamp(region->w, 0, height_ - y);
    // Something is shown every frame (a pixel when nothing changed), so a frame is a frame to
    // the window system whatever it drew.
    glXCopySubBufferMESA(glXGetCurrentDisplay(), glXGetCurrentDrawable(), x, y, std::max(w, 1),
                         std::max(h, 1));
}

}  // namespace engine
