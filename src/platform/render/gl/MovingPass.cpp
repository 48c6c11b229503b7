/*
 * Draws what one camera sees on top of the target already bound: opaque meshes, sky, sprites with
 * particles, blended meshes and lines, then the flagged things once more where something hides
 * them. The opaque meshes alone write depth, and the later steps test against it, so the order in
 * Draw matters. Meshes and sky go through the MeshDrawer, while sprites and lines are gathered on
 * the CPU into member vectors, cleared at each call, and uploaded to buffers owned by ctx_.meshes.
 * Each step sets the GL state it needs and puts depth writing and the depth test back afterwards.
 */
#include "platform/render/gl/MovingPass.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/Gui.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/GLTextures.h"
#include "platform/render/gl/MeshDrawer.h"
#include "platform/render/gl/PassContext.h"

namespace engine::gl {
namespace {

// How much of a sprite's or line's alpha is left where it is seen through what hides it.
constexpr float kHiddenAlpha = 0.6f;

// Blended over what is drawn, both sides, depth tested but not written; `hidden`: only where
// something nearer was drawn.
void BlendOver(bool hidden) {
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // The two tests are opposites and depth is not written in between, so a fragment of a sprite
    // or line passes in either the normal or the hidden pass, not in both.
    glDepthFunc(hidden ? GL_GREATER : GL_LEQUAL);
    glDepthMask(GL_FALSE);
}

}  // namespace

void MovingPass::Draw(const RenderFrame& frame, const RenderCamera& camera,
                      const CameraPlan& plan) {
    drawer_.Draw(frame, plan.opaque, plan.view, plan.viewProj, plan.cameraPos, plan.mirrored, false,
                 false, plan.planes);
    // After the opaque meshes, so covered pixels fail the depth test, and before the sprites,
    // which write no depth and would be painted over. A layered plan gets no sky here.
    if (!plan.layered() && camera.clear == RenderCamera::Clear::Sky)
        drawer_.DrawSky(frame, camera, plan.viewProj, false);
    DrawSprites(frame, camera, plan.view, plan.viewProj, false);
    // Sorting works only within each group: blended meshes go over all sprites, and lines over
    // both, whatever their distances.
    drawer_.Draw(frame, plan.blended, plan.view, plan.viewProj, plan.cameraPos, plan.mirrored, true,
                 false, plan.planes);
    DrawLines(frame, camera, plan.view, plan.viewProj, false);
    DrawHidden(frame, camera, plan);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void MovingPass::DrawHidden(const RenderFrame& frame, const RenderCamera& camera,
                            const CameraPlan& plan) {
    // Over everything else, so that whatever stands in front hides them first.
    hiddenMeshes_.clear();
    // Taken from the plan's lists instead of frame.meshes, so a mesh the plan left out for this
    // camera stays out here as well.
    for (const std::vector<size_t>* list : {&plan.opaque, &plan.blended})
        for (size_t i : *list)
            if (frame.meshes[i].showsThrough)
                hiddenMeshes_.push_back(i);
    drawer_.DrawHidden(frame, hiddenMeshes_, plan.view, plan.viewProj, plan.cameraPos,
                       plan.mirrored);
    DrawSprites(frame, camera, plan.view, plan.viewProj, true);
    DrawLines(frame, camera, plan.view, plan.viewProj, true);
}

// Gathers sprites and particles into one list, sorts it by depth, uploads it once and draws it in
// runs. The hidden pass takes only sprites with showsThrough, at reduced alpha, and no particles.
void MovingPass::DrawSprites(const RenderFrame& frame, const RenderCamera& camera,
                             const glm::mat4& view, const glm::mat4& viewProj, bool hidden) {
    sprites_.clear();
    const glm::mat4 invView = glm::inverse(view);
    // The columns of the inverse view are the camera's axes in world space. With an identity view,
    // right is +x, up is +y and their cross product +z, which points back at the viewer.
    const glm::vec3 right = glm::normalize(glm::vec3(invView[0]));
    const glm::vec3 up = glm::normalize(glm::vec3(invView[1]));
    const glm::vec3 towardCamera = glm::normalize(glm::cross(right, up));
    auto facing = [&](const glm::vec3& pos, float sx, float sy) {
        glm::mat4 m(1.0f);
        m[0] = glm::vec4(right * sx, 0.0f);
        m[1] = glm::vec4(up * sy, 0.0f);
        m[2] = glm::vec4(towardCamera, 0.0f);
        m[3] = glm::vec4(pos, 1.0f);
        return m;
    };
    for (const SpriteInstance& s : frame.sprites) {
        if (!Visible(camera.layerMask, s.layer) || s.color.a <= 0.001f ||
            (hidden && !s.showsThrough))
            continue;
        SpriteItem it{};
        // A sprite facing the camera keeps its position and size but loses its rotation: the
        // lengths of the first two columns are its width and height, so one scaled 2 by 3 stays 2
        // by 3 however it was turned.
        glm::mat4 world = s.faceCamera
                              ? facing(glm::vec3(s.world[3]), glm::length(glm::vec3(s.world[0])),
                                       glm::length(glm::vec3(s.world[1])))
                              : s.world;
        CopyModel(it.gpu.model, world);
        it.gpu.color[0] = s.color.r;
        it.gpu.color[1] = s.color.g;
        it.gpu.color[2] = s.color.b;
        it.gpu.color[3] = s.color.a * (hidden ? kHiddenAlpha : 1.0f);
        it.gpu.params[0] = static_cast<float>(static_cast<int>(s.shape));
        // A plain pointer: the frame's sprite keeps the texture alive during this call, and the
        // list is cleared before its next use.
        it.texture = s.texture.get();
        it.depth = (view * world[3]).z;
        sprites_.push_back(it);
    }
    for (const ParticleInstance& p : frame.particles) {
        if (hidden || !Visible(camera.layerMask, p.layer) || p.color.a <= 0.001f || p.size <= 0.0f)
            continue;
        SpriteItem it{};
        glm::mat4 world = facing(p.position, p.size, p.size);
        CopyModel(it.gpu.model, world);
        it.gpu.color[0] = p.color.r;
        it.gpu.color[1] = p.color.g;
        it.gpu.color[2] = p.color.b;
        it.gpu.color[3] = p.color.a;
        // The item's texture stays null, so particles take the untextured variant.
        it.gpu.params[0] = static_cast<float>(static_cast<int>(SpriteShape::Circle));
        it.depth = (view * glm::vec4(p.position, 1.0f)).z;
        sprites_.push_back(it);
    }
    // Returns before any GL state is touched.
    if (sprites_.empty())
        return;
    // Back to front: the farthest has the most negative eye-space z.
    std::stable_sort(sprites_.begin(), sprites_.end(),
                     [](const SpriteItem& a, const SpriteItem& b) { return a.depth < b.depth; });
    // Only the GPU part is copied, packed tightly. The depth and texture pointer serve sorting and
    // grouping here.
    spriteRecords_.clear();
    for (const SpriteItem& it : sprites_)
        spriteRecords_.push_back(it.gpu);
    const GLuint records = ctx_.meshes.spriteInstances();
    glBindBuffer(GL_ARRAY_BUFFER, records);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(spriteRecords_.size() * sizeof(SpriteInstanceRecord)),
                 spriteRecords_.data(), GL_STREAM_DRAW);

    glm::vec3 cameraPos(invView[3]);
    BlendOver(hidden);
    // Marks lying on a surface (landing shadows on a cube's top face) must win over it.
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the sprites towards the viewer in the depth test without moving them on
    // screen.
    glPolygonOffset(-1.0f, -4.0f);
    glBindVertexArray(ctx_.meshes.spriteVao());
    glActiveTexture(GL_TEXTURE0);
    // Runs of sprites alike (texture and shape), each drawn by its own variant.
    size_t start = 0;
    Program* current = nullptr;
    while (start < sprites_.size()) {
        size_t end = start;
        // Only neighbours are joined, since regrouping would break the back to front order:
        // textures A A B A take three draws.
        while (end < sprites_.size() && sprites_[end].texture == sprites_[start].texture &&
               sprites_[end].gpu.params[0] == sprites_[start].gpu.params[0])
            ++end;
        const Texture* tex = sprites_[start].texture;
        // The shape fills the two low bits of the variant key, and the texture and fog flags are
        // added to it.
        const unsigned shape = static_cast<unsigned>(sprites_[start].gpu.params[0]) & 3u;
        Program& sprite = ctx_.programs.Sprite(shape | (tex ? Programs::kSpriteTextured : 0u) |
                                               (frame.fog ? Programs::kSpriteFog : 0u));
        // Uniforms stay with their program, so runs that differ only in texture skip this.
        if (&sprite != current) {
            current = &sprite;
            ctx_.programs.Use(sprite);
            glUniformMatrix4fv(sprite.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform3fv(sprite.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
            glUniform3f(sprite.U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
            glUniform3fv(sprite.U("uFogColor"), 1, glm::value_ptr(frame.fogColor));
            glUniform1i(sprite.U("uTexture"), 0);
        }
        if (tex)
            glBindTexture(GL_TEXTURE_2D, ctx_.textures.Get(*tex, ctx_.frame));
        glBindVertexArray(ctx_.meshes.spriteVao());
        glBindBuffer(GL_ARRAY_BUFFER, records);
        // Six vec4 attributes, at locations 1 to 6. An instanced draw starts from instance 0, so
        // the pointers are moved to the run's first record instead.
        for (GLuint i = 0; i < 6; ++i)
            glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstanceRecord),
                                  reinterpret_cast<void*>(start * sizeof(SpriteInstanceRecord) +
                                                          sizeof(float) * 4 * i));
        int count = static_cast<int>(end - start);
        // Two triangles for each sprite.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
        ctx_.Count(6, count);
        start = end;
    }
    // BlendOver leaves its state set. Depth writing in particular has to come back, as glClear
    // obeys the depth mask too.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns each line into camera-facing triangles in world space and draws them all in one call, in
// the frame's order with no sorting. Each vertex is seven floats: position, then colour.
void MovingPass::DrawLines(const RenderFrame& frame, const RenderCamera& camera,
                           const glm::mat4& view, const glm::mat4& viewProj, bool hidden) {
    lineVertices_.clear();
    const glm::vec3 cameraPos(glm::inverse(view)[3]);
    auto push = [&](const glm::vec3& p, const glm::vec4& c) {
        lineVertices_.insert(lineVertices_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a});
    };
    // A band of the line's width along the points, turned to face the camera.
    auto strip = [&](const glm::vec3* pts, size_t n, bool loop, float width,
                     const glm::vec4& color) {
        std::vector<glm::vec3> side(n);
        for (size_t i = 0; i < n; ++i) {
            // An end point has one neighbour, so it stands in for the missing one and the tangent
            // follows its only segment.
            glm::vec3 prev = pts[i > 0 ? i - 1 : i], next = pts[i + 1 < n ? i + 1 : i];
            if (loop && (i == 0 || i + 1 == n)) {
                // A loop arrives with its first point repeated at the end. For A B C A both ends
                // take C and B as neighbours, get the same side vector, and the seam closes.
                prev = pts[n - 2];
                next = pts[1];
            }
            glm::vec3 tangent = next - prev;
            glm::vec3 toCamera = cameraPos - pts[i];
            glm::vec3 s = glm::cross(tangent, toCamera);
            float len = glm::length(s);
            // Half the width to each side: a width of 0.2 gives a vector 0.1 long. Where points
            // coincide or the line runs straight at the camera there is no direction to take, and
            // the band shrinks to nothing instead of dividing by zero.
            side[i] = len > 1e-6f ? s / len * (width * 0.5f) : glm::vec3(0.0f);
        }
        // Two triangles for each piece, so three points give 12 vertices. Neighbouring pieces
        // share the side vector at their joint and leave no gap.
        for (size_t i = 0; i + 1 < n; ++i) {
            glm::vec3 a0 = pts[i] - side[i], a1 = pts[i] + side[i];
            glm::vec3 b0 = pts[i + 1] - side[i + 1], b1 = pts[i + 1] + side[i + 1];
            push(a0, color);
            push(b0, color);
            push(b1, color);
            push(a0, color);
            push(b1, color);
            push(a1, color);
        }
    };
    for (const LineStrip& line : frame.lines) {
        if (!Visible(camera.layerMask, line.layer) || line.points.size() < 2 ||
            line.width <= 0.0f || (hidden && !line.showsThrough))
            continue;
        glm::vec4 color = line.color;
        if (hidden)
            color.a *= kHiddenAlpha;
        if (line.segments) {
            // Points are taken in pairs, each a line of its own. With five points two segments are
            // drawn and the last point is ignored.
            for (size_t i = 0; i + 1 < line.points.size(); i += 2)
                strip(&line.points[i], 2, false, line.width, color);
            continue;
        }
        // A copy, because the frame is const and a loop needs its first point added at the end.
        std::vector<glm::vec3> pts = line.points;
        if (line.loop)
            pts.push_back(pts.front());
        strip(pts.data(), pts.size(), line.loop, line.width, color);
    }
    if (lineVertices_.empty())
        return;
    Program& program = ctx_.programs.line;
    ctx_.programs.Use(program);
    glUniformMatrix4fv(program.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(ctx_.meshes.lineVao());
    glBindBuffer(GL_ARRAY_BUFFER, ctx_.meshes.lineVertices());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineVertices_.size() * sizeof(float)),
                 lineVertices_.data(), GL_STREAM_DRAW);
    BlendOver(hidden);
    // One segment makes 42 floats, which is 6 vertices.
    int vertices = static_cast<int>(lineVertices_.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ctx_.Count(vertices, 1);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace engine::gl
