/*
 * Turns ImGui draw lists into GL draws, either straight into the frame or through a kept HUD
 * picture that is repaired box by box. Draw runs it all: it compares this frame's spans with those
 * the picture was drawn from, redraws the boxes that differ, lays the picture over the parts of
 * the frame that FrameDamage names, and ends with the other lists. Init has to come before any
 * drawing. Start has to come before Upload and DrawRange, because it binds the vertex array they
 * rely on. DrawRange skips repeated GL calls by remembering the coverage and vertex offset last
 * set, which Start and Upload reset.
 */
#include "platform/render/gl/HudPass.h"

#include <imgui.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/FrameDamage.h"
#include "platform/render/gl/GLMeshes.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/GLTextures.h"
#include "platform/render/gl/PassContext.h"
#include "platform/render/gl/StaticLayerPass.h"

namespace engine::gl {
namespace {

// When this much of the HUD changed it is drawn again whole.
constexpr long kMostlyChangedPercent = 60;

}  // namespace

// Names still at 0 are ignored by the glDelete calls. The GL context must be current here.
HudPass::~HudPass() {
    GLuint buffers[] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao_);
}

// The vertex array records the index buffer binding, the enabled attributes and, at each
// glVertexAttribPointer, the array buffer bound at that moment. So both buffers are bound before
// BindVertices.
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

// Works on whatever vertex array and array buffer are bound. With ImGui's usual 20-byte vertex,
// firstVertex 100 gives a base of 2000 bytes, and the colours start at 2016.
void HudPass::BindVertices(unsigned firstVertex) {
    const size_t base = firstVertex * sizeof(ImDrawVert);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, uv)));
    // Normalised: colour bytes 0 to 255 reach the shader as 0 to 1.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(base + IM_OFFSETOF(ImDrawVert, col)));
}

void HudPass::Start() {
    // Bottom and top are given swapped, so y 0 lands on the top edge and grows downwards, as ImGui
    // counts it.
    const glm::mat4 proj =
        glm::ortho(0.0f, static_cast<float>(ctx_.width), static_cast<float>(ctx_.height), 0.0f);
    Programs& programs = ctx_.programs;
    Program& p = programs.overlay;
    programs.Use(p);
    glUniformMatrix4fv(p.U("uProjection"), 1, GL_FALSE, glm::value_ptr(proj));
    glUniform1i(p.U("uTexture"), 0);
    // Matches neither 0 nor 1, so the first DrawRange after this sets the uniform.
    coverage_ = -1;
    glViewport(0, 0, ctx_.width, ctx_.height);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Over a target cleared to nothing this leaves colour already multiplied by alpha: white at
    // alpha 0.5 is stored as 0.5 in all four channels. The compose blend in Draw counts on that.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
}

void HudPass::Upload(const ImDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.VtxBuffer.Size * sizeof(ImDrawVert)),
                 list.VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.IdxBuffer.Size * sizeof(ImDrawIdx)),
                 list.IdxBuffer.Data, GL_STREAM_DRAW);
    // Matches no real offset, so the next DrawRange points the attributes at the new data,
    // whatever offset the last list ended on.
    vertexOffset_ = ~0u;
}

ScreenBox HudPass::ClipBox(const ImDrawList& list, int command) const {
    // The clip rectangle in the frame's rows, counted from the bottom.
    const ImVec4& c = list.CmdBuffer[command].ClipRect;
    const float h = static_cast<float>(ctx_.height);
    // Left, bottom, right, top. In a frame 1080 high, a clip from y 100 to 300 becomes rows 780 to
    // 980.
    return {static_cast<int>(c.x), static_cast<int>(h - c.w), static_cast<int>(c.z),
            static_cast<int>(h - c.y)};
}

void HudPass::DrawRange(const ImDrawList& list, int command, unsigned first, unsigned count,
                        const ScreenBox& scissor) {
    const ImDrawCmd& cmd = list.CmdBuffer[command];
    // DrawSpans passes a count of 0 when no run is open yet, so that case has to do nothing. GL
    // also rejects a scissor of negative size.
    if (count == 0 || BoxSet::Empty(scissor))
        return;
    glScissor(scissor.x, scissor.y, scissor.z - scissor.x, scissor.w - scissor.y);
    const auto tex = static_cast<GLuint>(reinterpret_cast<uintptr_t>(cmd.GetTexID()));
    const GLuint white = ctx_.textures.white();
    // The font atlas holds coverage alone.
    const int coverage = tex == ctx_.textures.font() ? 1 : 0;
    if (coverage != coverage_) {
        coverage_ = coverage;
        glUniform1f(ctx_.programs.overlay.U("uCoverage"), static_cast<float>(coverage));
    }
    glBindTexture(GL_TEXTURE_2D, tex ? tex : white);
    // Commands past 65 536 vertices count from an offset: the vertices are bound there (a draw
    // with a base vertex is not in every API).
    if (cmd.VtxOffset != vertexOffset_) {
        // Indices of such a command start again from 0 at VtxOffset. Commands sharing an offset
        // leave the attributes as they are.
        vertexOffset_ = cmd.VtxOffset;
        BindVertices(vertexOffset_);
    }
    // The last argument is a byte offset into the bound index buffer: with 2-byte indices, first
    // 300 becomes 600.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count),
                   sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * sizeof(ImDrawIdx)));
    ctx_.Count(static_cast<int>(count), 1);
}

void HudPass::DrawList(const ImDrawList& list) {
    Upload(list);
    for (int c = 0; c < list.CmdBuffer.Size; ++c) {
        const ImDrawCmd& cmd = list.CmdBuffer[c];
        if (cmd.UserCallback) {
            cmd.UserCallback(&list, &cmd);
            continue;
        }
        DrawRange(list, c, cmd.IdxOffset, cmd.ElemCount, ClipBox(list, c));
    }
}

void HudPass::DrawSpans(const ImDrawList& list, const std::vector<OverlaySpan>& spans,
                        const ScreenBox& box) {
    // Spans follow each other through the list's indices; those that meet the box are drawn in
    // runs, within each command (a span may run on into the next command).
    size_t k = 0;
    for (int c = 0; c < list.CmdBuffer.Size; ++c) {
        const ImDrawCmd& cmd = list.CmdBuffer[c];
        if (cmd.UserCallback)
            continue;
        const unsigned begin = cmd.IdxOffset, end = cmd.IdxOffset + cmd.ElemCount;
        // Drawing must stay inside the box just cleared: outside it the old picture is still
        // there, and translucent shapes would be blended onto it a second time.
        const ScreenBox scissor = BoxSet::Intersect(ClipBox(list, c), box);
        // Spans that end before this command are dropped for good, as later commands start further
        // on. One that runs on into the next command stays at k for it.
        while (k < spans.size() && spans[k].firstIndex + spans[k].indexCount <= begin)
            ++k;
        unsigned runStart = 0, runEnd = 0;
        for (size_t s = k; s < spans.size() && spans[s].firstIndex < end; ++s) {
            // A span over indices 90 to 130 with commands split at 100 is drawn as 90 to 100 by
            // the first and 100 to 130 by the second.
            const unsigned from = std::max(spans[s].firstIndex, begin);
            const unsigned to = std::min(spans[s].firstIndex + spans[s].indexCount, end);
            if (!BoxSet::Meet(OverlayDiff::FrameBox(spans[s], ctx_.height), box))
                continue;
            // A gap ends the run. Spans 0 to 6, 6 to 12 and 18 to 24 give one draw of 0 to 12,
            // then a new run from 18.
            if (runEnd != from) {
                DrawRange(list, c, runStart, runEnd - runStart, scissor);
                runStart = from;
            }
            runEnd = to;
        }
        // The last run is still open when the loop ends.
        DrawRange(list, c, runStart, runEnd - runStart, scissor);
    }
}

void HudPass::Draw(void* drawData, const Overlay& overlay, FrameDamage& damage) {
    const auto* data = static_cast<const ImDrawData*>(drawData);
    const Targets& targets = ctx_.targets;
    const ScreenBox all{0, 0, ctx_.width, ctx_.height};
    drawnOver_.Clear();
    if (!targets.hud.fbo) {
        // No kept HUD: everything straight into the frame.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.output());
        if (data && data->CmdListsCount > 0) {
            Start();
            for (int n = 0; n < data->CmdListsCount; ++n)
                DrawList(*data->CmdLists[n]);
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
        return;
    }
    // The Gui commands are in the overlay's own list, the first of the draw data (left out of
    // it when it holds nothing).
    static const std::vector<OverlaySpan> kNone;
    const ImDrawList* spanList = nullptr;
    if (data)
        for (int n = 0; n < data->CmdListsCount; ++n)
            if (data->CmdLists[n] == overlay.spanList())
                spanList = data->CmdLists[n];
    // Spans index into their list, so without the list an empty set stands in. The comparison
    // still runs against it, letting a HUD that has vanished count as a change.
    const std::vector<OverlaySpan>& spans = spanList ? overlay.spans() : kNone;

    changed_.Clear();
    if (kept_)
        diff_.Compare(before_, spans, ctx_.height, all, changed_);
    const long area = static_cast<long>(ctx_.width) * ctx_.height;
    // At 1920 by 1080 the limit is 1 244 160 of 2 073 600 pixels. A picture not yet kept has
    // nothing to compare with, so it is drawn whole too.
    if (!kept_ || changed_.Area() * 100 > area * kMostlyChangedPercent) {
        changed_.Clear();
        changed_.Add(all, all);
    }
    if (!changed_.empty()) {
        // The kept HUD drawn again where it changed, over nothing.
        glBindFramebuffer(GL_FRAMEBUFFER, targets.hud.fbo);
        Start();
        // One upload serves all the boxes. It follows Start because the index buffer binding goes
        // into the bound vertex array.
        if (spanList)
            Upload(*spanList);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        for (const ScreenBox& b : changed_.boxes()) {
            // Set anew for each box, since DrawSpans leaves its own scissor behind. glClear obeys
            // it, so the rest of the picture survives.
            glScissor(b.x, b.y, b.z - b.x, b.w - b.y);
            glClear(GL_COLOR_BUFFER_BIT);
            if (spanList)
                DrawSpans(*spanList, spans, b);
        }
        ctx_.counting.hudPixels += static_cast<int>(changed_.Area());
    }
    // Must match what the picture shows, or the next comparison would miss changes.
    before_ = spans;
    kept_ = true;

    // The frame: the layer where the HUD changed over what was not drawn again, then the kept
    // HUD over everything drawn again this frame, where it covers anything at all.
    damage.Hud(changed_, restore_, over_);
    glBindFramebuffer(GL_FRAMEBUFFER, targets.output());
    // Before the HUD is composed, which blends onto these restored pixels.
    layer_.CopyColour(restore_, targets.output());
    cover_.Clear();
    for (const OverlaySpan& s : spans)
        cover_.Add(OverlayDiff::FrameBox(s, ctx_.height), all);
    if (!over_.empty() && !cover_.empty()) {
        ctx_.programs.Use(ctx_.programs.compose);
        glUniform1i(ctx_.programs.compose.U("uHud"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, targets.hud.color);
        glViewport(0, 0, ctx_.width, ctx_.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_BLEND);
        // The kept colour already carries its alpha, so it is added as it is: 0.5 at alpha 0.5
        // over 0.2 gives 0.5 + 0.2 * 0.5 = 0.6. The frame's own alpha is left alone.
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glEnable(GL_SCISSOR_TEST);
        glBindVertexArray(ctx_.meshes.emptyVao());
        // Blending is not repeatable: a pixel falling in two of these pairs would get the HUD
        // twice, so the boxes within each set must not overlap.
        for (const ScreenBox& o : over_)
            for (const ScreenBox& c : cover_.boxes()) {
                const ScreenBox r = BoxSet::Intersect(o, c);
                if (BoxSet::Empty(r))
                    continue;
                glScissor(r.x, r.y, r.z - r.x, r.w - r.y);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                ctx_.Count(3, 1);
            }
    }
    // The overlay's windows, straight over the frame.
    if (data)
        for (int n = 0; n < data->CmdListsCount; ++n) {
            const ImDrawList& list = *data->CmdLists[n];
            if (&list == spanList || list.VtxBuffer.Size == 0)
                continue;
            // Needed again because composing leaves another program, vertex array and blend
            // function set.
            Start();
            DrawList(list);
            OverlaySpan whole;
            // Inside out, so the first vertex replaces all four sides. The bounds ignore clip
            // rectangles and may be larger than what shows, which only costs some redrawing.
            whole.box = {1e30f, 1e30f, -1e30f, -1e30f};
            for (const ImDrawVert& v : list.VtxBuffer) {
                whole.box = {std::min(whole.box.x, v.pos.x), std::min(whole.box.y, v.pos.y),
                             std::max(whole.box.z, v.pos.x), std::max(whole.box.w, v.pos.y)};
            }
            drawnOver_.Add(OverlayDiff::FrameBox(whole, ctx_.height), all);
        }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace engine::gl
