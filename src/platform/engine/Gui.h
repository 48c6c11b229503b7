#pragma once
// The overlay pass: drawing commands recorded each frame by the UI canvases and by components'
// OnGui steps, then drawn by the renderer over the 3D scene. Coordinates are screen pixels with
// the origin at the top left. Canvas commands are drawn first, in order; overlay commands
// after them, sorted by depth (a lower depth is drawn later, in front; default 0).

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// A small CPU-side RGBA8 texture the renderer uploads on first use (and again after `version`
// changes).
class Texture {
  public:
    Texture(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    void SetPixel(int x, int y, const glm::vec4& rgba);
    glm::vec4 GetPixel(int x, int y) const;
    void Apply() { ++version_; }
    uint32_t id() const { return id_; }
    uint32_t version() const { return version_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

  private:
    int width_, height_;
    uint32_t id_;
    uint32_t version_ = 0;
    std::vector<uint8_t> pixels_;
};

enum class GuiLayer { Canvas, Overlay };
enum class TextAlign { Left, Center, Right };
// Where a text block sits vertically in its rect.
enum class TextVAlign { Middle, Top };

struct GuiCommand {
    enum class Kind { Rect, Texture, Text, Line, Triangle, Circle, PushClip, PopClip };
    Kind kind = Kind::Rect;
    GuiLayer layer = GuiLayer::Overlay;
    int depth = 0;
    long sequence = 0;  // submission order, keeps equal depths stable
    GuiRect rect;
    glm::vec4 color{1.0f};
    float rounding = 0.0f;  // Rect: corner radius; Line/Circle outline: thickness
    bool filled = true;
    std::shared_ptr<const Texture> texture;
    glm::vec2 uv0{0.0f}, uv1{1.0f};
    std::string text;
    float fontSize = 16.0f;
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Middle;
    bool wrap = false;
    glm::vec2 points[3]{};  // Line (2), Triangle (3), Circle centre (1) with rect.width = radius
};

class Gui {
  public:
    // State used by the next commands.
    static void SetDepth(int depth) { depth_ = depth; }
    static int depth() { return depth_; }
    static void SetColor(const glm::vec4& tint) { color_ = tint; }
    static const glm::vec4& color() { return color_; }
    static void SetLayer(GuiLayer layer) { layer_ = layer; }

    // Draws the texture stretched over the rect, tinted by the current colour, alpha blended.
    static void DrawTexture(const GuiRect& rect, std::shared_ptr<const Texture> texture);
    static void DrawRect(const GuiRect& rect, const glm::vec4& color, float rounding = 0.0f,
                         bool filled = true, float thickness = 1.0f);
    static void DrawText(const GuiRect& rect, const std::string& utf8, float fontSize,
                         const glm::vec4& color, TextAlign align = TextAlign::Left,
                         bool bold = false, bool wrap = false);
    static void DrawLine(glm::vec2 a, glm::vec2 b, const glm::vec4& color, float thickness);
    static void DrawTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color);
    static void DrawCircle(glm::vec2 centre, float radius, const glm::vec4& color,
                           bool filled = true, float thickness = 1.0f);
    static void PushClip(const GuiRect& rect);
    static void PopClip();
    static void Submit(GuiCommand command);

    // Width and height in pixels of a text line; the renderer installs its font metrics,
    // otherwise an estimate is used.
    using Measure = glm::vec2 (*)(const std::string& utf8, float fontSize, bool bold);
    static glm::vec2 MeasureText(const std::string& utf8, float fontSize, bool bold = false);
    static void SetMeasure(Measure measure) { measure_ = measure; }

    // Frame handling (Application / renderer).
    static void BeginFrame();
    static const std::vector<GuiCommand>& commands() { return commands_; }
    // Canvas commands in order, then overlay commands by depth, deepest first.
    static std::vector<const GuiCommand*> DrawOrder();

  private:
    static inline std::vector<GuiCommand> commands_;
    static inline int depth_ = 0;
    static inline glm::vec4 color_{1.0f};
    static inline GuiLayer layer_ = GuiLayer::Overlay;
    static inline long sequence_ = 0;
    static inline Measure measure_ = nullptr;
};

}  // namespace engine
