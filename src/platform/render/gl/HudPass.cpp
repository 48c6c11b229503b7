#include "platform/render/gl/HudPass.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/GLTextures.h"
#include "platform/render/gl/PassContext.h"
#include "platform/render/gl/StaticLayerPass.h"

namespace engine::gl {
namespace {

struct KeyHash {
    uint64_t h = 1469598103934665603ull;
    void Word(uint64_t w) {
        h ^= w;
        h *= 1099511628211ull;
    }
    void Vec(const float* v, int n) {
        for (int i = 0; i < n; ++i) {
            uint32_t w;
            std::memcpy(&w, &v[i], sizeof w);
            Word(w);
        }
    }
};

}  // namespace

HudPass::~HudPass() {
    GLuint buffers[] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao_);
}

void HudPass::Init() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    for (GLuint i = 0; i < 3; ++i)
        glEnableVertexAttribArray(i);
    BindVertices(0);
    glBindVertexArray(0);
}

void HudPass::BindVertices(unsigned firstVertex) {
    const size_t base = firstVertex * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, uv)));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, col)));
}

bool HudPass::FindDimmer(const void* drawData, OverlayPos& end) const {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    const float l = data->DisplayPos.x, t = data->DisplayPos.y;
    const float r = l + data->DisplaySize.x, b = t + data->DisplaySize.y;
    const GLuint white = ctx_.textures.white();
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* dl = data->CmdLists[n];
        for (int c = 0; c < dl->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = dl->CmdBuffer[c];
            const auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            if (cmd.UserCallback || cmd.ElemCount < 6 || (tex && tex != white) ||
                cmd.ClipRect.x > l || cmd.ClipRect.y > t || cmd.ClipRect.z < r ||
                cmd.ClipRect.w < b)
                continue;
            // Shapes of one texture and clip are drawn by one command: the dimmer may be any
            // pair of its triangles.
            const ImDrawVert* v = dl->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = dl->IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned e = 0; e + 6 <= cmd.ElemCount; e += 3) {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                bool flat = true;
                for (unsigned k = e; k < e + 6; ++k) {
                    const ImDrawVert& p = v[idx[k]];
                    x0 = std::min(x0, p.pos.x);
                    y0 = std::min(y0, p.pos.y);
                    x1 = std::max(x1, p.pos.x);
                    y1 = std::max(y1, p.pos.y);
                    flat = flat && p.col == v[idx[e]].col;
                }
                if (flat && x0 <= l + 0.5f && y0 <= t + 0.5f && x1 >= r - 0.5f && y1 >= b - 0.5f) {
                    end = {n, c, e + 6};
                    return true;
                }
            }
        }
    }
    return false;
}

uint64_t HudPass::DimmedKey(const void* drawData, const OverlayPos& end) const {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    KeyHash h;
    h.Word(layer_.version());
    h.Word(static_cast<uint64_t>(ctx_.width) << 32 | static_cast<uint64_t>(ctx_.height));
    for (int n = 0; n <= end.list; ++n) {
        const ImDrawList* dl = data->CmdLists[n];
        const int last = n == end.list ? end.command : dl->CmdBuffer.Size - 1;
        for (int c = 0; c <= last; ++c) {
            const ImDrawCmd& cmd = dl->CmdBuffer[c];
            const unsigned count = n == end.list && c == end.command ? end.element : cmd.ElemCount;
            h.Word(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            h.Word(cmd.UserCallback ? 1 : 0);
            h.Word(count);
            h.Vec(&cmd.ClipRect.x, 4);
            const ImDrawVert* v = dl->VtxBuffer.Data + cmd.VtxOffset;
            const ImDrawIdx* idx = dl->IdxBuffer.Data + cmd.IdxOffset;
            for (unsigned k = 0; k < count; ++k) {
                const ImDrawVert& p = v[idx[k]];
                h.Vec(&p.pos.x, 2);
                h.Vec(&p.uv.x, 2);
                h.Word(p.col);
            }
        }
    }
    return h.h;
}

void HudPass::DrawCommands(const void* drawData, const OverlayPos& from, const OverlayPos& to,
                           const glm::ivec4* clamp, bool flipped) {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    const float l = data->DisplayPos.x, r = data->DisplayPos.x + data->DisplaySize.x;
    const float t = data->DisplayPos.y, b = data->DisplayPos.y + data->DisplaySize.y;
    const glm::mat4 proj = flipped ? glm::ortho(l, r, t, b) : glm::ortho(l, r, b, t);
    Programs& programs = ctx_.programs;
    for (Program* p : {&programs.overlaySolid, &programs.overlayCoverage, &programs.overlay}) {
        programs.Use(*p);
        glUniformMatrix4fv(p->U("uProjection"), 1, GL_FALSE, glm::value_ptr(proj));
        glUniform1i(p->U("uTexture"), 0);
    }
    const GLuint white = ctx_.textures.white(), font = ctx_.textures.font();
    const int height = ctx_.height;
    GLuint program = programs.overlay.id;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnable(GL_SCISSOR_TEST);
    for (int n = from.list; n <= to.list && n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->VtxBuffer.Size * sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list->IdxBuffer.Size * sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        unsigned vertexOffset = ~0u;
        const int first = n == from.list ? from.command : 0;
        const int last = n == to.list ? to.command : list->CmdBuffer.Size - 1;
        for (int c = first; c <= last && c < list->CmdBuffer.Size; ++c) {
            const ImDrawCmd& cmd = list->CmdBuffer[c];
            const unsigned e0 = n == from.list && c == from.command ? from.element : 0;
            const unsigned e1 = n == to.list && c == to.command
                                    ? std::min(to.element, cmd.ElemCount)
                                    : cmd.ElemCount;
            if (e1 <= e0)
                continue;
            if (cmd.UserCallback) {
                cmd.UserCallback(list, &cmd);
                continue;
            }
            // The clip rectangle in the target's rows (the window's counted from the bottom).
            int x0 = static_cast<int>(cmd.ClipRect.x - l),
                x1 = static_cast<int>(cmd.ClipRect.z - l);
            int y0 = static_cast<int>(static_cast<float>(height) - (cmd.ClipRect.w - t));
            int y1 = static_cast<int>(static_cast<float>(height) - (cmd.ClipRect.y - t));
            if (clamp) {
                x0 = std::max(x0, clamp->x);
                y0 = std::max(y0, clamp->y);
                x1 = std::min(x1, clamp->z);
                y1 = std::min(y1, clamp->w);
            }
            if (x1 <= x0 || y1 <= y0)
                continue;
            glScissor(x0, flipped ? height - y1 : y0, x1 - x0, y1 - y0);
            auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
            // Shapes of one colour (the white texture) need no texture read; the font atlas
            // holds coverage alone.
            const GLuint wanted = !tex || tex == white ? programs.overlaySolid.id
                                  : tex == font        ? programs.overlayCoverage.id
                                                       : programs.overlay.id;
            if (wanted != program) {
                glUseProgram(wanted);
                program = wanted;
            }
            glBindTexture(GL_TEXTURE_2D, tex ? tex : white);
            // Commands past 65 536 vertices count from an offset: the vertices are bound there
            // (a draw with a base vertex is not in every API).
            if (cmd.VtxOffset != vertexOffset) {
                vertexOffset = cmd.VtxOffset;
                BindVertices(vertexOffset);
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(e1 - e0),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>((cmd.IdxOffset + e0) * sizeof(ImDrawIdx)));
            ctx_.Count(static_cast<int>(e1 - e0), 1);
        }
    }
}

void HudPass::CopyDimmedAround(const std::vector<glm::ivec4>& holes) {
    // The kept frame is stored as the layer is: row for row like the window when flipped.
    const bool flipped = ctx_.targets.layerFlipped;
    const int width = ctx_.width, height = ctx_.height;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx_.targets.dimmed.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, ctx_.targets.output());
    auto copy = [&](int x0, int y0, int x1, int y1) {
        if (x1 <= x0 || y1 <= y0)
            return;
        const int sy0 = flipped ? height - y0 : y0;
        const int sy1 = flipped ? height - y1 : y1;
        glBlitFramebuffer(x0, sy0, x1, sy1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    };
    // Band by band between the holes' top and bottom edges: the stretches no hole covers.
    std::vector<int> ys = {0, height};
    for (const glm::ivec4& h : holes) {
        ys.push_back(h.y);
        ys.push_back(h.w);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<std::pair<int, int>> cover;
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
        const int y0 = ys[k], y1 = ys[k + 1];
        cover.clear();
        for (const glm::ivec4& h : holes)
            if (h.y <= y0 && h.w >= y1)
                cover.emplace_back(h.x, h.z);
        std::sort(cover.begin(), cover.end());
        int x = 0;
        for (const auto& [c0, c1] : cover) {
            copy(x, y0, c0, y1);
            x = std::max(x, c1);
        }
        copy(x, y0, width, y1);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, ctx_.targets.output());
}

void HudPass::Draw(void* drawData) {
    auto* data = static_cast<ImDrawData*>(drawData);
    const Targets& targets = ctx_.targets;
    const GLuint output = targets.output();
    const int width = ctx_.width, height = ctx_.height;
    const bool flipped = targets.layerFlipped;
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    if (!data || data->CmdListsCount == 0)
        return;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    const int lastList = data->CmdListsCount - 1;
    const OverlayPos start{0, 0, 0};
    const OverlayPos all{lastList, data->CmdLists[lastList]->CmdBuffer.Size - 1, ~0u};
    // A frame of the layer and a little over it, dimmed: the layer dimmed under the same
    // commands is kept, copied in around what was drawn over the layer, and only there are the
    // commands up to the dimmer drawn again.
    OverlayPos dimmer;
    if (targets.dimmed.fbo && ctx_.plan.overLayerKnown() && FindDimmer(data, dimmer)) {
        const uint64_t key = DimmedKey(data, dimmer);
        const glm::ivec4 stale = layer_.TakeRepainted();
        if (dimmedValid_ && dimmedKey_ == key && stale.z > stale.x && stale.w > stale.y) {
            // Only part of the layer was drawn again: so is that part of the kept frame.
            const int sy0 = flipped ? height - stale.w : stale.y;
            const int sy1 = flipped ? height - stale.y : stale.w;
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.layer.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.dimmed.fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(stale.x, sy0, stale.z, sy1, stale.x, sy0, stale.z, sy1,
                              GL_COLOR_BUFFER_BIT, GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, targets.dimmed.fbo);
            glViewport(0, 0, width, height);
            DrawCommands(data, start, dimmer, &stale, flipped);
            glBindFramebuffer(GL_FRAMEBUFFER, output);
        }
        if (!dimmedValid_ || dimmedKey_ != key) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, targets.layer.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, targets.dimmed.fbo);
            glDisable(GL_SCISSOR_TEST);
            glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, targets.dimmed.fbo);
            glViewport(0, 0, width, height);
            DrawCommands(data, start, dimmer, nullptr, flipped);
            dimmedKey_ = key;
            dimmedValid_ = true;
            ++ctx_.counting.dimmedBuilds;
            glBindFramebuffer(GL_FRAMEBUFFER, output);
        }
        glViewport(0, 0, width, height);
        for (const glm::ivec4& box : ctx_.plan.overLayer())
            DrawCommands(data, start, dimmer, &box, false);
        CopyDimmedAround(ctx_.plan.overLayer());
        ++ctx_.counting.dimmedCopies;
        DrawCommands(data, dimmer, all, nullptr, false);
    } else {
        glViewport(0, 0, width, height);
        DrawCommands(data, start, all, nullptr, false);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine::gl
