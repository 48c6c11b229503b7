#pragma once
// The overlay pass over the 3D frame: one ImGui context (sharing the process-wide font atlas).
// Begin opens an ImGui frame; End turns the frame's Gui commands (canvases first, then overlay
// commands by depth) into ImGui background draw lists, closes the frame and returns the draw
// data for the renderer. ImGui windows (the developer overlay) draw on top of the Gui commands.

#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

struct ImGuiContext;
struct ImDrawList;

namespace engine {

class Texture;
struct GuiCommand;

// One Gui command as the overlay drew it into its draw list: the range of its indices, the box
// its shapes cover (pixels from the top left, within its clip rectangle, x0, y0, x1, y1), and a
// hash of everything that decides its pixels (equal looks draw equal pixels).
struct OverlaySpan {
    unsigned firstIndex = 0, indexCount = 0;
    glm::vec4 box{0.0f};
    uint64_t look = 0;
};

class Overlay {
  public:
    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    // Screen size in pixels and the real time since the last frame. The pointer comes from the
    // first touch of this frame's input.
    void Begin(int width, int height, float deltaSeconds);
    // Returns the finished ImDrawData (as void*), or nullptr if no frame was open.
    void* End();
    bool open() const { return open_; }
    ImGuiContext* context() const { return context_; }
    // True while an ImGui window is under the pointer or being used.
    bool WantsPointer() const;

    // How textures become ImGui texture ids (the GL renderer uploads them).
    using TextureResolver = std::function<void*(const Texture&)>;
    void SetTextureResolver(TextureResolver resolver) { resolver_ = std::move(resolver); }
    void* fontTexture() const { return fontTexture_; }
    void SetFontTexture(void* id);
    // A plain white texture for shapes of one colour: the renderer draws what uses it without
    // reading a texture at all. Without one, shapes use the font atlas's white texel.
    void SetSolidTexture(void* id) { solidTexture_ = id; }

    // Draws one Gui command into a draw list (used by End; public for the UI toolkit's tests).
    void DrawCommand(ImDrawList& list, const GuiCommand& command, int& clipDepth);

    // The Gui commands of the last finished frame, in drawing order, and the draw list that
    // holds them (the first of the draw data; ImGui windows come after it).
    const std::vector<OverlaySpan>& spans() const { return spans_; }
    const ImDrawList* spanList() const { return spanList_; }

  private:
    static OverlaySpan Span(const ImDrawList& list, const GuiCommand& command, unsigned firstIndex,
                            unsigned indexCount, int firstVertex);

    ImGuiContext* context_ = nullptr;
    TextureResolver resolver_;
    void* fontTexture_ = nullptr;
    void* solidTexture_ = nullptr;
    bool open_ = false;
    std::vector<OverlaySpan> spans_;
    const ImDrawList* spanList_ = nullptr;
};

}  // namespace engine
