/*
 * Turns the commands of Gui::DrawOrder into one ImGui draw list, in an ImGui context of its own.
 * Begin opens a frame and feeds the first touch in as the mouse; End draws the commands, notes a
 * span of indices with its box and hash for each that produced geometry, and returns the draw
 * data. The font atlas is shared, so Begin puts this overlay's texture back each time. Begin and
 * End leave this context current, while WantsPointer restores the one before.
 */
#include "platform/render/Overlay.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <string_view>

#include "platform/device/Input.h"
#include "platform/engine/Gui.h"
#include "platform/render/Fonts.h"

namespace engine {
namespace {

ImU32 ToU32(const glm::vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// Splits a text into lines at '\n' and, when wrapping, at word boundaries within `wrapWidth`.
std::vector<std::string_view> SplitLines(const ImFont& font, float size, std::string_view text,
                                         float wrapWidth) {
    // The lines are views into text, which must outlive them.
    std::vector<std::string_view> lines;
    float scale = size / font.FontSize;
    size_t start = 0;
    // The comparison includes the end, so "a\n" gives "a" and an empty line, and an empty text
    // gives one empty line.
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        std::string_view para =
            text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (wrapWidth > 0.0f && !para.empty()) {
            const char* p = para.data();
            const char* end = para.data() + para.size();
            while (p < end) {
                const char* brk = font.CalcWordWrapPositionA(scale, p, end, wrapWidth);
                // At least one byte is taken each time, so a width too narrow for a character
                // cannot stall the loop.
                if (brk <= p)
                    brk = p + 1;
                std::string_view line(p, static_cast<size_t>(brk - p));
                // Spaces at a break would count in the measured width and shift centred or
                // right-aligned lines.
                while (!line.empty() && line.back() == ' ')
                    line.remove_suffix(1);
                lines.push_back(line);
                p = brk;
                while (p < end && *p == ' ')
                    ++p;
            }
        } else {
            lines.push_back(para);
        }
        if (nl == std::string_view::npos)
            break;
        start = nl + 1;
    }
    return lines;
}

}  // namespace

Overlay::Overlay() {
    Fonts::Load();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    // A context given an atlas does not own it, so destroying this one leaves the shared fonts
    // alone.
    context_ = ImGui::CreateContext(Fonts::Atlas());
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;
    io.BackendRendererName = "cubewell";
    // Commands past 65 536 vertices may count from an offset: the renderer binds the vertices
    // there (on every API, without a draw with a base vertex).
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    if (ImFont* font = Fonts::Regular(20.0f))
        io.FontDefault = font;
    ImGui::StyleColorsDark();
    // Lines are anti-aliased by their geometry, not by texels of the font atlas, so they draw
    // with the untextured shapes.
    ImGui::GetStyle().AntiAliasedLinesUseTex = false;
    // Round buttons from fewer, larger triangles (within half a pixel of a true circle): a
    // software rasterizer pays for every thin triangle at a shape's edge.
    ImGui::GetStyle().CircleTessellationMaxError = 0.5f;
    ImGui::SetCurrentContext(previous ? previous : context_);
}

// Must run right after DrawCommand, while the command's vertices are the last in the list and its
// clip rectangle is on top of the stack.
OverlaySpan Overlay::Span(const ImDrawList& list, const GuiCommand& c, unsigned firstIndex,
                          unsigned indexCount, int firstVertex) {
    // FNV-1a over the vertices' bits, the clip rectangle and the texture's identity.
    uint64_t h = 1469598103934665603ull;
    auto word = [&h](uint32_t w) {
        h ^= w;
        h *= 1099511628211ull;
    };
    auto floats = [&word](const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t w;
            std::memcpy(&w, &v[i], sizeof w);
            word(w);
        }
    };
    const ImVec4 clip = list._ClipRectStack.back();
    floats(&clip.x, 4);
    if (c.kind == GuiCommand::Kind::Texture && c.texture) {
        word(c.texture->id());
        word(c.texture->version());
    }
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = firstVertex; i < list.VtxBuffer.Size; ++i) {
        const ImDrawVert& v = list.VtxBuffer[i];
        floats(&v.pos.x, 2);
        // Two letters can cover the same area, so the texture coordinates tell them apart.
        floats(&v.uv.x, 2);
        word(v.col);
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    OverlaySpan span;
    span.firstIndex = firstIndex;
    span.indexCount = indexCount;
    // For geometry outside the clip the box comes out inverted: vertices from x 120 to 150 with a
    // clip ending at 100 give 120 and 100.
    span.box = {std::max(x0, clip.x), std::max(y0, clip.y), std::min(x1, clip.z),
                std::min(y1, clip.w)};
    span.look = h;
    return span;
}

// ImGui must not be left pointing at a destroyed context, while another context that is current
// has to stay so.
Overlay::~Overlay() {
    if (ImGui::GetCurrentContext() == context_) {
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(nullptr);
    } else {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous);
    }
}

void Overlay::SetFontTexture(void* id) {
    fontTexture_ = id;
    Fonts::Atlas()->SetTexID(id);
}

void Overlay::Begin(int width, int height, float deltaSeconds) {
    ImGui::SetCurrentContext(context_);
    // A Begin without an End leaves a frame open, which has to be closed before NewFrame.
    if (open_)
        ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize =
        ImVec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
    // ImGui needs a step above zero, so zero or less counts as 1/60 second.
    io.DeltaTime = deltaSeconds > 0.0f ? deltaSeconds : 1.0f / 60.0f;
    // The atlas is shared: make sure it carries this renderer's texture.
    Fonts::Atlas()->SetTexID(fontTexture_);
    bool down = false;
    if (Input::touchCount() > 0) {
        Touch t = Input::GetTouch(0);
        // Touches count y from the bottom and ImGui from the top: at height 720, y = 700 becomes
        // 20.
        io.MousePos = ImVec2(t.position.x, io.DisplaySize.y - t.position.y);
        down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    }
    io.MouseDown[0] = down;
    ImGui::NewFrame();
    open_ = true;
}

bool Overlay::WantsPointer() const {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(context_);
    // NewFrame works this out, so the answer dates from the last Begin.
    bool wants = ImGui::GetIO().WantCaptureMouse;
    ImGui::SetCurrentContext(previous);
    return wants;
}

void Overlay::DrawCommand(ImDrawList& list, const GuiCommand& c, int& clipDepth) {
    const ImVec2 p0(c.rect.x, c.rect.y), p1(c.rect.x + c.rect.width, c.rect.y + c.rect.height);
    const ImU32 col = ToU32(c.color);
    using K = GuiCommand::Kind;
    // The cases below leave by break, never by return, so that the texture pushed here is popped
    // at the end.
    const bool solid = solidTexture_ && (c.kind == K::Rect || c.kind == K::Line ||
                                         c.kind == K::Triangle || c.kind == K::Circle);
    if (solid)
        list.PushTextureID(solidTexture_);
    switch (c.kind) {
        // An outline takes its thickness from points[0].x, as rounding already holds the corner
        // radius; lines and circle outlines use rounding as their thickness.
        case K::Rect:
            if (c.filled)
                list.AddRectFilled(p0, p1, col, c.rounding);
            else
                list.AddRect(p0, p1, col, c.rounding, 0, std::max(1.0f, c.points[0].x));
            break;
        case K::Texture: {
            if (!c.texture)
                break;
            // Without a resolver the id 1 is used, so the image still produces geometry; a null id
            // from the resolver skips it.
            void* id = resolver_ ? resolver_(*c.texture) : reinterpret_cast<void*>(uintptr_t{1});
            if (id)
                list.AddImage(id, p0, p1, ImVec2(c.uv0.x, c.uv0.y), ImVec2(c.uv1.x, c.uv1.y), col);
            break;
        }
        case K::Text: {
            ImFont* font = Fonts::Pick(c.fontSize, c.bold);
            if (!font || c.text.empty() || c.fontSize <= 0.0f)
                break;
            // SplitLines takes 0 as no wrapping, so a wrapped text in a rect without width gets 1.
            float wrap = c.wrap ? std::max(1.0f, c.rect.width) : 0.0f;
            auto lines = SplitLines(*font, c.fontSize, c.text, wrap);
            float lineHeight = c.fontSize;
            float blockHeight = lineHeight * static_cast<float>(lines.size());
            // The block is centred vertically in the rect unless it is aligned to the top (also
            // when the rect has no height); a top-aligned block may run below a short rect.
            const bool top = c.valign == TextVAlign::Top || c.rect.height <= 0.0f;
            // A 40 high block in a 60 high rect at y = 100 starts at 110.
            float y = top ? c.rect.y : c.rect.y + (c.rect.height - blockHeight) * 0.5f;
            for (std::string_view line : lines) {
                float w = font->CalcTextSizeA(c.fontSize, FLT_MAX, 0.0f, line.data(),
                                              line.data() + line.size())
                              .x;
                float x = c.rect.x;
                if (c.align == TextAlign::Center)
                    x += (c.rect.width - w) * 0.5f;
                else if (c.align == TextAlign::Right)
                    x += c.rect.width - w;
                if (!line.empty())
                    list.AddText(font, c.fontSize, ImVec2(x, y), col, line.data(),
                                 line.data() + line.size());
                y += lineHeight;
            }
            break;
        }
        case K::Line:
            list.AddLine(ImVec2(c.points[0].x, c.points[0].y), ImVec2(c.points[1].x, c.points[1].y),
                         col, std::max(0.5f, c.rounding));
            break;
        case K::Triangle:
            list.AddTriangleFilled(ImVec2(c.points[0].x, c.points[0].y),
                                   ImVec2(c.points[1].x, c.points[1].y),
                                   ImVec2(c.points[2].x, c.points[2].y), col);
            break;
        case K::Circle: {
            ImVec2 centre(c.points[0].x, c.points[0].y);
            // The radius travels in rect.width; the 0 segments passed below let ImGui choose the
            // count from CircleTessellationMaxError.
            float r = c.rect.width;
            if (r <= 0.0f)
                break;
            if (c.filled)
                list.AddCircleFilled(centre, r, col, 0);
            else
                list.AddCircle(centre, r, col, 0, std::max(0.5f, c.rounding));
            break;
        }
        case K::PushClip:
            // The last argument intersects with the clip already in force, so a nested clip can
            // only shrink it.
            list.PushClipRect(p0, p1, true);
            ++clipDepth;
            break;
        case K::PopClip:
            // A pop without its push is ignored, or it would remove the list's own clip, which
            // Span reads.
            if (clipDepth > 0) {
                list.PopClipRect();
                --clipDepth;
            }
            break;
    }
    if (solid)
        list.PopTextureID();
}

void* Overlay::End() {
    if (!open_)
        return nullptr;
    ImGui::SetCurrentContext(context_);
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    int clipDepth = 0;
    spans_.clear();
    spanList_ = list;
    for (const GuiCommand* c : Gui::DrawOrder()) {
        const auto firstIndex = static_cast<unsigned>(list->IdxBuffer.Size);
        const int firstVertex = list->VtxBuffer.Size;
        DrawCommand(*list, *c, clipDepth);
        const auto end = static_cast<unsigned>(list->IdxBuffer.Size);
        // Clip commands and empty texts add no indices and get no span.
        if (end > firstIndex)
            spans_.push_back(Span(*list, *c, firstIndex, end - firstIndex, firstVertex));
    }
    // Clips left open are closed here, so the list's stack is balanced before rendering.
    while (clipDepth-- > 0)
        list->PopClipRect();
    // Render also ends the frame, so Begin has nothing left to close; the draw data holds until
    // this context's next NewFrame.
    ImGui::Render();
    open_ = false;
    return ImGui::GetDrawData();
}

}  // namespace engine
