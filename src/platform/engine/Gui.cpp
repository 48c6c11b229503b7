/*
 * Records drawing calls as plain commands in one static list and hands the renderer a sorted view
 * of it. Each drawing method fills in a command, and Submit stamps it with the current layer,
 * depth and sequence number. Depth, colour and layer stay in force until changed or until
 * BeginFrame resets them along with the list. None of this is locked, so recording and reading
 * belong on one thread.
 */
#include "platform/engine/Gui.h"

#include <algorithm>
#include <atomic>

#include "platform/engine/Globals.h"

namespace engine {
namespace {
std::atomic<uint32_t> g_nextTextureId{1};

// A new run starts with no overlay command of the last frame of an earlier one. The text measure
// belongs to the fonts, which keep it while they stay loaded.
const GlobalState kCommands(GlobalScope::Run, &Gui::BeginFrame);

// Counts code points by skipping continuation bytes, whose top bits are 10. The two bytes C3 A9
// count as one: C3 is counted, A9 is not.
size_t Utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}
}  // namespace

// Sizes below 1 become 1, so there is at least one pixel; the texture starts opaque white.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      id_(g_nextTextureId++),
      pixels_(static_cast<size_t>(width_ * height_ * 4), 255) {}

void Texture::SetPixel(int x, int y, const glm::vec4& rgba) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    size_t i = static_cast<size_t>((y * width_ + x) * 4);
    // Adding 0.5 rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128, which GetPixel returns
    // as about 0.502. The version stays the same until Apply, so many writes can share one upload.
    for (int c = 0; c < 4; ++c)
        pixels_[i + static_cast<size_t>(c)] =
            static_cast<uint8_t>(std::clamp(rgba[c], 0.0f, 1.0f) * 255.0f + 0.5f);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return glm::vec4(0.0f);
    size_t i = static_cast<size_t>((y * width_ + x) * 4);
    return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

// Overwrites any layer, depth or sequence the caller put in the command; set those through
// SetLayer and SetDepth beforehand.
void Gui::Submit(GuiCommand command) {
    command.layer = layer_;
    command.depth = depth_;
    command.sequence = sequence_++;
    commands_.push_back(std::move(command));
}

// The command shares ownership, so the texture outlives its caller's pointer until the list is
// cleared.
void Gui::DrawTexture(const GuiRect& rect, std::shared_ptr<const Texture> texture) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Texture;
    c.rect = rect;
    c.color = color_;
    c.texture = std::move(texture);
    Submit(std::move(c));
}

void Gui::DrawRect(const GuiRect& rect, const glm::vec4& color, float rounding, bool filled,
                   float thickness) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.rounding = rounding;
    c.filled = filled;
    // The outline thickness travels in points[0].x because rounding already holds the corner
    // radius.
    c.points[0] = {thickness, 0.0f};
    Submit(std::move(c));
}

void Gui::DrawText(const GuiRect& rect, const std::string& utf8, float fontSize,
                   const glm::vec4& color, TextAlign align, bool bold, bool wrap) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Text;
    c.rect = rect;
    c.text = utf8;
    c.fontSize = fontSize;
    c.color = color;
    c.align = align;
    c.bold = bold;
    c.wrap = wrap;
    Submit(std::move(c));
}

void Gui::DrawLine(glm::vec2 a, glm::vec2 b, const glm::vec4& color, float thickness) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Line;
    c.points[0] = a;
    c.points[1] = b;
    c.color = color;
    c.rounding = thickness;
    Submit(std::move(c));
}

void Gui::DrawTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c3, const glm::vec4& color) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Triangle;
    c.points[0] = a;
    c.points[1] = b;
    c.points[2] = c3;
    c.color = color;
    Submit(std::move(c));
}

void Gui::DrawCircle(glm::vec2 centre, float radius, const glm::vec4& color, bool filled,
                     float thickness) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::Circle;
    c.points[0] = centre;
    c.rect.width = radius;
    c.color = color;
    c.filled = filled;
    c.rounding = thickness;
    Submit(std::move(c));
}

// Clipping works by position in the draw order. On the overlay layer the push, the pop and
// everything between them need the same depth, or sorting separates them: a command at depth 5
// moves ahead of a push at depth 0.
void Gui::PushClip(const GuiRect& rect) {
    GuiCommand c;
    c.kind = GuiCommand::Kind::PushClip;
    c.rect = rect;
    Submit(std::move(c));
}

void Gui::PopClip() {
    GuiCommand c;
    c.kind = GuiCommand::Kind::PopClip;
    Submit(std::move(c));
}

glm::vec2 Gui::MeasureText(const std::string& utf8, float fontSize, bool bold) {
    if (measure_)
        return measure_(utf8, fontSize, bold);
    // Without font metrics, ten bold characters at size 20 measure 20 * 0.62 * 10 = 124 wide and
    // 20 high.
    float perChar = fontSize * (bold ? 0.62f : 0.56f);
    return {perChar * static_cast<float>(Utf8Length(utf8)), fontSize};
}

void Gui::BeginFrame() {
    commands_.clear();
    depth_ = 0;
    color_ = glm::vec4(1.0f);
    layer_ = GuiLayer::Overlay;
    sequence_ = 0;
}

// The pointers refer into the command list, so they hold only until the next Submit or BeginFrame.
std::vector<const GuiCommand*> Gui::DrawOrder() {
    std::vector<const GuiCommand*> out;
    out.reserve(commands_.size());
    for (auto& c : commands_)
        out.push_back(&c);
    // Canvas commands compare as equal among themselves, so the stable sort keeps their submission
    // order, as it does for equal overlay depths. Overlay depths 0, -3, 5 come out as 5, 0, -3.
    std::stable_sort(out.begin(), out.end(), [](const GuiCommand* a, const GuiCommand* b) {
        if (a->layer != b->layer)
            return a->layer == GuiLayer::Canvas;
        if (a->layer == GuiLayer::Canvas)
            return false;
        return a->depth > b->depth;
    });
    return out;
}

}  // namespace engine
