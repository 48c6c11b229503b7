#include "platform/render/gl/MeshDrawer.h"

#include <algorithm>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/MeshLibrary.h"
#include "platform/render/gl/GLPrograms.h"
#include "platform/render/gl/PassContext.h"

namespace engine::gl {
void MeshDrawer::SetLitUniforms(Program& lit, const RenderFrame& frame, const glm::mat4& viewProj,
                                const glm::vec3& cameraPos, const ShadowMap* map) {
    ctx_.programs.Use(lit);
    glUniformMatrix4fv(lit.U("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    const glm::vec3 dir = glm::length(frame.light.direction) > 0.0f
                              ? glm::normalize(frame.light.direction)
                              : glm::vec3(0.0f, -1.0f, 0.0f);
    glUniform3fv(lit.U("uLightDir"), 1, glm::value_ptr(dir));
    const glm::vec3 lightColor = frame.light.color * frame.light.intensity;
    glUniform3fv(lit.U("uLightColor"), 1, glm::value_ptr(lightColor));
    glUniform3fv(lit.U("uAmbient"), 1, glm::value_ptr(frame.light.ambient));
    glUniform3fv(lit.U("uCameraPos"), 1, glm::value_ptr(cameraPos));
    glUniform1f(lit.U("uTime"), frame.time);
    glUniform3f(lit.U("uFog"), frame.fogStart, frame.fogEnd, frame.fog ? 1.0f : 0.0f);
    glUniform3fv(lit.U("uFogColor"), 1, glm::value_ptr(frame.fogColor));
    const glm::mat4 matrix = map ? map->matrix : glm::mat4(1.0f);
    glUniformMatrix4fv(lit.U("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(matrix));
    const float texel = map ? 1.0f / static_cast<float>(map->size) : 0.0f;
    glUniform2f(lit.U("uShadowTexel"), texel, texel);
    glUniform1f(lit.U("uShadowBias"), map ? map->bias : 0.0f);
    glUniform1i(lit.U("uShadowMap0"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, map ? map->texture : 0);
}

void MeshDrawer::DrawSky(const RenderFrame& frame, const RenderCamera& camera,
                         const glm::mat4& viewProj, bool upsideDown) {
    // At the far plane, behind everything drawn: only uncovered pixels pass.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const bool ortho = camera.projection ? (*camera.projection)[3][3] == 1.0f : camera.orthographic;
    Program& sky = ortho ? ctx_.programs.skyOrtho : ctx_.programs.sky;
    ctx_.programs.Use(sky);
    const glm::mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(sky.U("uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3fv(sky.U("uTop"), 1, glm::value_ptr(frame.skyTop));
    glUniform3fv(sky.U("uHorizon"), 1, glm::value_ptr(frame.skyHorizon));
    glUniform1f(sky.U("uUpSign"), upsideDown ? -1.0f : 1.0f);
    glBindVertexArray(ctx_.meshes.emptyVao());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ctx_.Count(3, 1);
    glDepthMask(GL_TRUE);
}

void MeshDrawer::Draw(const RenderFrame& frame, const std::vector<size_t>& meshes,
                      const glm::mat4& view, const glm::mat4& viewProj, const glm::vec3& cameraPos,
                      bool mirrored, bool blended, bool layerOut, const glm::vec4* planes) {
    DrawList(frame, meshes, view, viewProj, cameraPos, mirrored,
             blended ? Mode::Blended : Mode::Opaque, layerOut, planes);
}

void MeshDrawer::DrawHidden(const RenderFrame& frame, const std::vector<size_t>& meshes,
                            const glm::mat4& view, const glm::mat4& viewProj,
                            const glm::vec3& cameraPos, bool mirrored) {
    DrawList(frame, meshes, view, viewProj, cameraPos, mirrored, Mode::Hidden, false, nullptr);
}

void MeshDrawer::DrawList(const RenderFrame& frame, const std::vector<size_t>& meshes,
                          const glm::mat4& view, const glm::mat4& viewProj,
                          const glm::vec3& cameraPos, bool mirrored, Mode mode, bool layerOut,
                          const glm::vec4* planes) {
    if (meshes.empty())
        return;
    const bool blended = mode != Mode::Opaque, hidden = mode == Mode::Hidden;
    // Run key: mesh * 2 + dissolving. Opaque runs go front to back within a mesh, so hidden
    // fragments fail the depth test early; blended ones back to front.
    list_.clear();
    distance_.resize(frame.meshes.size());
    for (size_t i : meshes) {
        const MeshInstance& m = frame.meshes[i];
        list_.emplace_back(m.mesh * 2 + (IsDissolving(m.material) ? 1 : 0), i);
        distance_[i] = -(view * m.world[3]).z;
    }
    if (blended)
        std::stable_sort(list_.begin(), list_.end(), [&](const DrawItem& a, const DrawItem& b) {
            return distance_[a.second] > distance_[b.second];
        });
    else
        std::sort(list_.begin(), list_.end(), [&](const DrawItem& a, const DrawItem& b) {
            if (a.first != b.first)
                return a.first < b.first;
            if (distance_[a.second] != distance_[b.second])
                return distance_[a.second] < distance_[b.second];
            return a.second < b.second;
        });

    instances_.clear();
    instances_.reserve(list_.size());
    for (auto& [key, i] : list_) {
        const MeshInstance& m = frame.meshes[i];
        Instance inst{};
        CopyModel(inst.model, m.world);
        inst.color[0] = m.material.baseColor.r;
        inst.color[1] = m.material.baseColor.g;
        inst.color[2] = m.material.baseColor.b;
        inst.color[3] = Alpha(m.material);
        inst.emission[0] = m.material.emission.r;
        inst.emission[1] = m.material.emission.g;
        inst.emission[2] = m.material.emission.b;
        inst.emission[3] = m.material.appearFxTime;
        const MeshData* data = MeshLibrary::Get(m.mesh);
        inst.params[0] = m.material.bevel && data && data->unitBox ? 1.0f : 0.0f;
        inst.params[1] = m.receivesShadows ? 1.0f : 0.0f;
        inst.params[2] = m.material.unlit ? 1.0f : 0.0f;
        inst.params[3] = IsDissolving(m.material) ? 1.0f : 0.0f;
        instances_.push_back(inst);
    }
    ctx_.meshes.UploadInstances(instances_);

    // The shadow map: with a static layer, that of the layer's casters. A map with nothing in it
    // this frame is stood in for by one that reads lit everywhere, so the layer and what moves
    // over it are drawn by one and the same shader variant (each new one costs a software
    // rasterizer a compile).
    const Targets& t = ctx_.targets;
    const ShadowMap* map = nullptr;
    if (t.shadow.fbo && frame.light.shadows)
        map = (ctx_.preset.staticLayer ? ctx_.staticMapInUse : t.shadow.valid) ? &t.shadow
                                                                               : &t.litShadow;
    unsigned variant = map ? kShadowMap : 0u;
    if (variant && ctx_.preset.shadowTaps >= 4)
        variant |= kFourTaps;
    if (ctx_.preset.bevel)
        variant |= kBevel;
    // What is hidden is drawn flat and faint: no shadows or bevel to work out for it.
    if (hidden)
        variant = kSeeThrough;
    if (frame.fog)
        variant |= kFog;

    glEnable(GL_DEPTH_TEST);
    // Hidden: only where something nearer was drawn.
    glDepthFunc(hidden ? GL_GREATER : GL_LEQUAL);
    if (blended) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glCullFace(GL_BACK);
    glFrontFace(mirrored ? GL_CW : GL_CCW);
    // With a static layer every lit draw marks in the stencil's top bit whether the surface it
    // leaves in front reshapes in place, so the layer can redraw just those pixels; into the
    // window too, so the layer's draws and these share one shader variant.
    const bool mark = ctx_.preset.staticLayer && !hidden;
    if (mark) {
        glEnable(GL_STENCIL_TEST);
        glStencilMask(kReshapeBit);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    }
    Program* current = nullptr;
    size_t start = 0;
    while (start < list_.size()) {
        size_t end = start;
        while (end < list_.size() && list_[end].first == list_[start].first)
            ++end;
        const bool dissolving = (list_[start].first & 1) != 0;
        const MeshData* data = MeshLibrary::Get(list_[start].first / 2);
        const bool vertexLight = ctx_.preset.vertexLitSurfaces && !layerOut && !hidden && data &&
                                 !data->unitBox && !dissolving;
        // Large surfaces lit per vertex read the soft shadows with one tap too.
        Program* program =
            &ctx_.programs.Lit((variant & ~(vertexLight ? kBevel | kFourTaps : 0u)) |
                               (dissolving ? kDissolve : 0u) | (vertexLight ? kVertexLight : 0u));
        if (mark) {
            const MeshInstance& first = frame.meshes[list_[start].second];
            glStencilFunc(GL_ALWAYS, first.reshapesInPlace && !first.isStatic ? kReshapeBit : 0,
                          kReshapeBit);
        }
        if (program != current) {
            SetLitUniforms(*program, frame, viewProj, cameraPos, map);
            current = program;
        }
        if (GpuMesh* mesh = ctx_.meshes.Get(list_[start].first / 2)) {
            // Flat meshes (marks, tiles) often lie on a cube's face: pull them forward.
            if (mesh->doubleSided) {
                glDisable(GL_CULL_FACE);
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1.0f, -4.0f);
            } else {
                // Dissolving shells show their inside through the holes.
                if (dissolving)
                    glDisable(GL_CULL_FACE);
                else
                    glEnable(GL_CULL_FACE);
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            ctx_.meshes.BindInstanceAttributes(*mesh, start);
            const int count = static_cast<int>(end - start);
            if (planes && count == 1 && !mesh->chunks.empty()) {
                // One large mesh: only its patches in view.
                const glm::mat4& world = frame.meshes[list_[start].second].world;
                const float scale =
                    std::max({glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                              glm::length(glm::vec3(world[2]))});
                for (const GpuMesh::Chunk& chunk : mesh->chunks) {
                    const glm::vec3 c(world * glm::vec4(chunk.centre, 1.0f));
                    bool inside = true;
                    for (int k = 0; k < 6 && inside; ++k)
                        inside = glm::dot(glm::vec3(planes[k]), c) + planes[k].w >=
                                 -chunk.radius * scale;
                    if (!inside)
                        continue;
                    ctx_.DrawInstanced(chunk.count, 1, chunk.first);
                }
            } else {
                ctx_.DrawInstanced(mesh->indexCount, count);
            }
        }
        start = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LEQUAL);
}

}  // namespace engine::gl
