#include "platform/render/gl/ShadowPass.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/PassContext.h"

namespace engine::gl {
namespace {

// Depth bias of the shadow maps, in world units along the light.
constexpr float kShadowBiasWorld = 0.03f;
// How far along the light a footprint is looked for: the floor of the well and what stands
// around it, seen from the top of the well.
constexpr float kFootprintReach = 24.0f;

}  // namespace

bool ShadowPass::RenderMap(ShadowMap& map, const RenderFrame& frame,
                           const std::vector<size_t>& casters, bool tight) {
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
    if (!tight && frame.light.shadowCentre && frame.light.shadowRadius > 0.0f) {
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
        CopyModel(inst.model, frame.meshes[i].world);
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
            ctx_.DrawInstanced(mesh->indexCount, count);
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
    if (!t.shadow.fbo || !frame.light.shadows) {
        t.shadow.valid = false;
        return;
    }
    std::vector<size_t> casters;
    if (!ctx_.preset.staticLayer) {
        // One map of every caster, every frame.
        for (size_t i = 0; i < frame.meshes.size(); ++i)
            if (MeshLibrary::Get(frame.meshes[i].mesh) && plan.Casts(frame, frame.meshes[i]))
                casters.push_back(i);
        RenderMap(t.shadow, frame, casters, false);
        return;
    }
    // The static map holds the layer's casters and is drawn with the layer. What moves casts
    // footprints on the layer, when the preset draws its shadows at all.
    for (size_t i = 0; i < frame.meshes.size(); ++i) {
        const MeshInstance& m = frame.meshes[i];
        if (!MeshLibrary::Get(m.mesh) || !plan.Casts(frame, m))
            continue;
        if (plan.inStaticMap(i))
            casters.push_back(i);
        else if (ctx_.preset.movingShadows && !plan.inLayer(i))
            movingCasters_.push_back(i);
    }
    if (plan.layerUse() == LayerUse::Build)
        RenderMap(t.shadow, frame, casters, false);
    ctx_.staticMapInUse = plan.layerUsable() && t.shadow.valid;
}

bool ShadowPass::PlanFootprints(const RenderFrame& frame, const std::vector<size_t>& casters,
                                const std::vector<BoxCast::Box>& receivers,
                                const glm::mat4& viewProj, glm::ivec2 size) {
    ShadowMap& map = ctx_.targets.footprint;
    map.valid = false;
    footprintCasters_.clear();
    if (!map.fbo || !frame.light.shadows || glm::length(frame.light.direction) <= 0.0f)
        return false;
    const glm::vec3 light = glm::normalize(frame.light.direction);
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool behind = false;
    for (size_t i : casters) {
        const MeshInstance& m = frame.meshes[i];
        const MeshBounds* bounds = MeshLibrary::Bounds(m.mesh);
        if (!bounds || !ctx_.plan.Casts(frame, m))
            continue;
        footprintCasters_.push_back(i);
        // Where the shadow can fall: the caster's box moved along the light from the nearest
        // receiver its rays meet to a little past the farthest, as the camera sees it.
        const BoxCast::Box box = WorldBox(*bounds, m.world);
        const glm::mat4 asUnitBox =
            glm::scale(glm::translate(glm::mat4(1.0f), (box.lo + box.hi) * 0.5f),
                       glm::max(box.hi - box.lo, glm::vec3(1e-3f)));
        float near = 0.0f, far = 0.0f;
        BoxCast::ShadowSpan(asUnitBox, light, receivers, kFootprintReach, near, far);
        for (int k = 0; k < 16 && !behind; ++k) {
            const glm::vec3 corner((k & 1) ? box.hi.x : box.lo.x, (k & 2) ? box.hi.y : box.lo.y,
                                   (k & 4) ? box.hi.z : box.lo.z);
            const glm::vec4 clip =
                viewProj * glm::vec4(corner + light * ((k & 8) ? far + 0.5f : near), 1.0f);
            if (clip.w <= 1e-3f) {
                behind = true;
                break;
            }
            const glm::vec2 p = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(size);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (footprintCasters_.empty())
        return false;
    if (behind) {
        footprintBox_ = {0, 0, size.x, size.y};
    } else {
        // Clamped before turning into whole pixels (a point far off screen may lie anywhere).
        const glm::vec2 limit(size);
        lo = glm::clamp(glm::floor(lo) - 2.0f, glm::vec2(0.0f), limit);
        hi = glm::clamp(glm::ceil(hi) + 2.0f, glm::vec2(0.0f), limit);
        footprintBox_ = {static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x),
                         static_cast<int>(hi.y)};
    }
    if (footprintBox_.z <= footprintBox_.x || footprintBox_.w <= footprintBox_.y)
        return false;
    return RenderMap(map, frame, footprintCasters_, true);
}

void ShadowPass::SetFootprints(Program& program, const RenderFrame& frame) {
    // What a surface keeps in the shade: its ambient light against ambient and sun together,
    // for a face turned up to the sun (faces turned away darken a little more than they should).
    const glm::vec3 luma(0.3f, 0.59f, 0.11f);
    const float ambient = glm::dot(frame.light.ambient, luma);
    const float sun = glm::dot(frame.light.color * frame.light.intensity, luma) * 0.8f;
    const float keep = std::clamp(ambient / std::max(ambient + sun, 1e-3f), 0.25f, 0.9f);
    const ShadowMap& map = ctx_.targets.footprint;
    glActiveTexture(GL_TEXTURE4);
    glBindTexture(GL_TEXTURE_2D, map.texture);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.U("uFootprintMap"), 4);
    glUniformMatrix4fv(program.U("uFootprintMatrix"), 1, GL_FALSE, glm::value_ptr(map.matrix));
    glUniform1f(program.U("uFootprintBias"), map.bias);
    glUniform1f(program.U("uKeep"), keep);
}

void ShadowPass::DrawFootprints(const RenderFrame& frame, GLuint layerDepth, glm::ivec2 layerSize,
                                const glm::mat4& layerInvViewProj, glm::ivec2 shift, bool flipped) {
    if (!ctx_.targets.footprint.valid)
        return;
    Program& p = ctx_.programs.footprint;
    ctx_.programs.Use(p);
    SetFootprints(p, frame);
    glActiveTexture(GL_TEXTURE3);
    glBindTexture(GL_TEXTURE_2D, layerDepth);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(p.U("uLayerDepth"), 3);
    glUniformMatrix4fv(p.U("uLayerInvViewProj"), 1, GL_FALSE, glm::value_ptr(layerInvViewProj));
    glUniform2f(p.U("uLayerSize"), static_cast<float>(layerSize.x),
                static_cast<float>(layerSize.y));
    glUniform3f(p.U("uLayerPlace"), static_cast<float>(shift.x), static_cast<float>(shift.y),
                flipped ? 1.0f : 0.0f);
    // Multiplied into what the target shows.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
    glEnable(GL_SCISSOR_TEST);
    const glm::ivec4& b = footprintBox_;
    glScissor(b.x, b.y, b.z - b.x, b.w - b.y);
    glBindVertexArray(ctx_.meshes.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ctx_.Count(3, 1);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
