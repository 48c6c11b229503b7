#pragma once
// The window and its OpenGL 3.3 core context (or an OpenGL ES 3.0 one when asked). In offscreen
// mode SDL's "offscreen" video driver gives a context without any window system; the renderer then
// draws into a framebuffer object of the configured size. The display never pumps SDL events (the
// device layer does).

#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/RenderPreset.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct DisplayConfig {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Cubewell";
    // Most samples the renderer may use for anti-aliasing (0 or 1: none); -1: as many as the
    // quality preset asks for.
    int msaa = -1;
    // The kind of device the quality presets are fitted to; unset: the one the GL context
    // reports (tests set it to draw both kinds of presets on one machine).
    std::optional<DeviceClass> deviceClass;
    // An OpenGL ES 3.0 context instead of a desktop 3.3 core one: what phones and browsers
    // offer, drawn with on the desktop too to check the renderer keeps to it.
    bool gles = false;
};

class Display {
  public:
    // Opens the window (or the offscreen surface) and makes its GL context current. On failure
    // returns nullptr and an error naming the video driver, with a hint for the user.
    static std::unique_ptr<Display> Create(const DisplayConfig& config, std::string* error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Size of the drawable in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    bool offscreen() const { return config_.offscreen; }
    const DisplayConfig& config() const { return config_; }
    const std::string& driver() const { return driver_; }
    SDL_Window* window() const { return window_; }

    // The window changed size (from the device layer's resize event).
    void OnResize(int width, int height);
    // Fills the screen with the window (at the desktop's resolution) or gives the window back
    // its size; the device layer then reports the new size as a resize. Nothing offscreen.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return fullscreen_; }
    // Keeps the screen from dimming or going to sleep while the game runs.
    static void KeepAwake();
    // Whether KeepAwake was asked for in this process.
    static bool keptAwake();
    void MakeCurrent();
    void Swap();

    // Asks the window to keep what is drawn into its back buffer from one frame to the next:
    // shown by copying the parts that changed (GLX_MESA_copy_sub_buffer) instead of swapping.
    // Returns whether it does; offscreen there is nothing to show and the renderer's own frame
    // stays anyway. Off again: swapped as usual (with the swap interval).
    bool KeepFrame(bool keep);
    bool keepsFrame() const { return keepFrame_; }
    // The window has no depth and stencil buffers of its own (a browser's canvas): the renderer
    // draws into a frame target of its own and copies it into the window when it presents.
    bool drawsOwnFrame() const { return ownFrame_; }
    // Shows the back buffer: all of it, or when the window keeps its frame only `region`
    // (x, y, width, height, rows from the bottom). After the window was uncovered, resized or
    // shown again, all of it.
    void Present(const glm::ivec4* region);

  private:
    Display() = default;
    static int WatchWindow(void* display, SDL_Event* event);
    DisplayConfig config_;
    std::string driver_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    bool canKeepFrame_ = false;  // the window's GL offers copies of parts of the back buffer
    bool keepFrame_ = false;
    bool showAll_ = true;  // the window lost what it showed
    bool watching_ = false;
    bool ownFrame_ = false;
};

}  // namespace engine
