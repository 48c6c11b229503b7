#include "platform/render/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/MeshDrawer.h"
#include "platform/render/gl/PassContext.h"

namespace engine::gl {
namespace {

// Depth bias of the shadow maps, in world units along the light.
constexpr float kShadowBiasWorld = 0.03f;

}  // namespace

bool ShadowPass::RenderMap(ShadowMap& map, const RenderFrame& frame,
                           const std::vector<size_t>& casters, float reach) {
    map.valid = false;
    if (casters.empty() || !map.fbo)
        return false;
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t i : casters) {
        const MeshInstance& m = frame.meshes[i];
        const glm::vec3 p(m.world[3]);
        const float r =
            0.5f * (glm::length(glm::vec3(m.world[0])) + glm::length(glm::vec3(m.world[1])) +
                    glm::length(glm::vec3(m.world[2])));
        lo = glm::min(lo, p - glm::vec3(r));
        hi = glm::max(hi, p + glm::vec3(r));
    }
    if (reach <= 0.0f && frame.light.shadowCentre && frame.light.shadowRadius > 0.0f) {
        lo = *frame.light.shadowCentre - glm::vec3(frame.light.shadowRadius);
        hi = *frame.light.shadowCentre + glm::vec3(frame.light.shadowRadius);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.5f);
    const glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                              ? glm::normalize(frame.light.direction)
                              : glm::vec3(0.0f, -1.0f, 0.0f);
    const glm::vec3 up =
        std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::mat4 lightView = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
    // Fit the map to the casters' box as the light sees it, in whole world units (so the texel
    // size rarely changes) and snapped to whole texels (so shadows do not shimmer).
    glm::vec3 llo(1e30f), lhi(-1e30f);
    for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const glm::vec3 p(lightView * glm::vec4(corner, 1.0f));
        llo = glm::min(llo, p);
        lhi = glm::max(lhi, p);
    }
    // Eye-space z is negative ahead: the far side of the casters is llo.z; reach goes past it.
    llo.z -= std::max(reach, 0.0f);
    const float extent = std::ceil(std::max(lhi.x - llo.x, lhi.y - llo.y) + 0.5f);
    // The casters are drawn inside the map's ring of far-plane texels.
    const int inner = map.size - 2;
    const float texel = extent / static_cast<float>(inner);
    glm::vec2 mid((llo.x + lhi.x) * 0.5f, (llo.y + lhi.y) * 0.5f);
    mid = glm::floor(mid / texel) * texel;
    const float zNear = std::max(0.01f, -lhi.z - 1.0f), zFar = -llo.z + 1.0f;
    const glm::mat4 lightProj =
        glm::ortho(mid.x - extent * 0.5f, mid.x + extent * 0.5f, mid.y - extent * 0.5f,
                   mid.y + extent * 0.5f, zNear, zFar);
    const glm::mat4 lightViewProj = lightProj * lightView;
    const float across = 0.5f * static_cast<float>(inner) / static_cast<float>(map.size);
    const glm::mat4 bias = glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) *
                           glm::scale(glm::mat4(1.0f), glm::vec3(across, across, 0.5f));
    map.matrix = bias * lightViewProj;
    map.bias = kShadowBiasWorld / (zFar - zNear);

    order_.clear();
    for (size_t i : casters)
        order_.emplace_back(frame.meshes[i].mesh, i);
    std::stable_sort(order_.begin(), order_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    instances_.clear();
    for (auto& [mesh, i] : order_) {
        Instance inst{};
        std::memcpy(inst.model, glm::value_ptr(frame.meshes[i].world), sizeof inst.model);
        instances_.push_back(inst);
    }
    for (auto& [mesh, i] : order_)
        ctx_.meshes.Get(mesh);
    ctx_.meshes.UploadInstances(instances_);

    glBindFramebuffer(GL_FRAMEBUFFER, map.fbo);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glViewport(1, 1, inner, inner);
    // Only back faces go into the map (the light view is not mirrored, so meshes keep their
    // counter-clockwise fronts): half the fragments, and no acne on lit faces.
    glFrontFace(GL_CCW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 2.0f);
    Program& program = ctx_.programs.shadow;
    ctx_.programs.Use(program);
    glUniformMatrix4fv(program.U("uLightViewProj"), 1, GL_FALSE, glm::value_ptr(lightViewProj));
    size_t start = 0;
    while (start < order_.size()) {
        size_t end = start;
        while (end < order_.size() && order_[end].first == order_[start].first)
            ++end;
        if (GpuMesh* mesh = ctx_.meshes.Get(order_[start].first)) {
            if (mesh->doubleSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            ctx_.meshes.BindInstanceAttributes(*mesh, start);
            const int count = static_cast<int>(end - start);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    count);
            ctx_.Count(mesh->indexCount, count);
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    map.valid = true;
    return true;
}

void ShadowPass::DrawMaps(const RenderFrame& frame) {
    Targets& t = ctx_.targets;
    const FramePlanner& plan = ctx_.plan;
    ctx_.staticMapInUse = false;
    movingCasters_.clear();
    t.movingShadow.valid = false;
    if (!t.shadow.fbo || !frame.light.shadows) {
        t.shadow.valid = false;
        return;
    }
    std::vector<size_t> casters, moving;
    if (!ctx_.preset.staticLayer) {
        // One map of every caster, every frame.
        for (size_t i = 0; i < frame.meshes.size(); ++i)
            if (MeshLibrary::Get(frame.meshes[i].mesh) && plan.Casts(frame, frame.meshes[i]))
                casters.push_back(i);
        RenderMap(t.shadow, frame, casters, 0.0f);
        return;
    }
    // The static map holds the layer's casters and is drawn with the layer; everything else
    // casts into the small map of what moves, each frame.
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!MeshLibrary::Get(m.mesh) || !plan.Casts(frame, m))
            continue;
        (plan.inStaticMap(i) ? casters : moving).push_back(i);
    }
    // Shadows of what the layer holds are in it (the static map's, or baked when appended):
    // the rest cast volumes over it each frame, when the preset draws moving shadows at all.
    if (t.movingShadow.fbo)
        for (size_t i : moving)
            if (!plan.inLayer(i))
                movingCasters_.push_back(i);
    if (plan.layerUse() == LayerUse::Build)
        RenderMap(t.shadow, frame, casters, 0.0f);
    ctx_.staticMapInUse = plan.layerUsable() && t.shadow.valid;
    // Far enough along the light for the shadows of the falling piece to reach the floor of the
    // well and what stands around it.
    if (t.movingShadow.fbo && !moving.empty())
        RenderMap(t.movingShadow, frame, moving, 24.0f);
}

bool ShadowPass::BuildVolumes(const RenderFrame& frame, const std::vector<size_t>& casters,
                              const std::vector<ShadowVolumes::Box>& receivers,
                              const glm::mat4& viewProj, const glm::vec3& cameraPos, int vx, int vy,
                              int vw, int vh, glm::ivec4& rect) {
    volumeVertices_.clear();
    volumeTriangles_.clear();
    if (!frame.light.shadows || glm::length(frame.light.direction) <= 0.0f)
        return false;
    const glm::vec3 light = glm::normalize(frame.light.direction);
    for (size_t i : casters) {
        const MeshInstance& m = frame.meshes[i];
        const MeshData* data = MeshLibrary::Get(m.mesh);
        if (!data || !data->unitBox || !ctx_.plan.Casts(frame, m))
            continue;
        // Far enough to meet what the layer holds, or some way when it meets nothing.
        const float length = ShadowVolumes::Reach(m.world, light, receivers, 40.0f);
        // A camera inside a volume would count its faces wrong; such a caster casts none.
        if (ShadowVolumes::Encloses(m.world, light, length, cameraPos))
            continue;
        ShadowVolumes::Append(m.world, light, length, volumeTriangles_);
    }
    for (const glm::vec3& p : volumeTriangles_)
        volumeVertices_.insert(volumeVertices_.end(), {p.x, p.y, p.z, 0.0f, 0.0f, 0.0f, 0.0f});
    if (volumeVertices_.empty())
        return false;
    // The volumes' box on screen; one reaching behind the camera spoils the count, so then
    // nothing is drawn.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (size_t k = 0; k < volumeVertices_.size(); k += 7) {
        const glm::vec4 clip = viewProj * glm::vec4(volumeVertices_[k], volumeVertices_[k + 1],
                                                    volumeVertices_[k + 2], 1.0f);
        if (clip.w <= 1e-3f)
            return false;
        const float sx =
            static_cast<float>(vx) + (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(vw);
        const float sy =
            static_cast<float>(vy) + (clip.y / clip.w * 0.5f + 0.5f) * static_cast<float>(vh);
        x0 = std::min(x0, sx);
        y0 = std::min(y0, sy);
        x1 = std::max(x1, sx);
        y1 = std::max(y1, sy);
    }
    auto pixel = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int ix0 = pixel(std::floor(x0) - 1.0f, vx, vx + vw);
    const int iy0 = pixel(std::floor(y0) - 1.0f, vy, vy + vh);
    const int ix1 = pixel(std::ceil(x1) + 1.0f, vx, vx + vw);
    const int iy1 = pixel(std::ceil(y1) + 1.0f, vy, vy + vh);
    rect = {ix0, iy0, ix1 - ix0, iy1 - iy0};
    return rect.z > 0 && rect.w > 0;
}

void ShadowPass::MarkVolumes(const glm::mat4& viewProj, bool mirrored, const glm::ivec4& rect) {
    // Count, per pixel, the volume faces in front of the layer's surface: front faces up, back
    // faces down. What is left non-zero lies inside a volume: in the shadow.
    glEnable(GL_SCISSOR_TEST);
    glScissor(rect.x, rect.y, rect.z, rect.w);
    // The low seven bits count; the top one marks surfaces that reshape in place.
    glStencilMask(kCountBits);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, kCountBits);
    glStencilOpSeparate(GL_FRONT, GL_KEEP, GL_KEEP, GL_INCR_WRAP);
    glStencilOpSeparate(GL_BACK, GL_KEEP, GL_KEEP, GL_DECR_WRAP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    Program& line = ctx_.programs.line;
    ctx_.programs.Use(line);
    glUniformMatrix4fv(line.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glBindVertexArray(ctx_.meshes.lineVao());
    glBindBuffer(GL_ARRAY_BUFFER, ctx_.meshes.lineVertices());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(volumeVertices_.size() * sizeof(float)),
                 volumeVertices_.data(), GL_STREAM_DRAW);
    const int vertices = static_cast<int>(volumeVertices_.size() / 7);
    glDrawArrays(GL_TRIANGLES, 0, vertices);
    ctx_.Count(vertices, 1);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
    // What is drawn next touches the marked pixels only, and clears their marks.
    glStencilFunc(GL_NOTEQUAL, 0, kCountBits);
    glStencilOp(GL_KEEP, GL_KEEP, GL_ZERO);
}

void ShadowPass::DarkenMarked(const RenderFrame& frame) {
    // What a surface keeps in the shade: its ambient light against ambient and sun together, for
    // a face turned up to the sun (faces turned away darken a little more than they should).
    const glm::vec3 luma(0.3f, 0.59f, 0.11f);
    const float ambient = glm::dot(frame.light.ambient, luma);
    const float sun = glm::dot(frame.light.color * frame.light.intensity, luma) * 0.8f;
    const float keep = std::clamp(ambient / std::max(ambient + sun, 1e-3f), 0.25f, 0.9f);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendColor(keep, keep, keep, 1.0f);
    glBlendFuncSeparate(GL_ZERO, GL_CONSTANT_COLOR, GL_ZERO, GL_ONE);
    ctx_.programs.Use(ctx_.programs.cover);
    glBindVertexArray(ctx_.meshes.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ctx_.Count(3, 1);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
