/*
 * Reduces parts of a frame description to values a renderer can use directly. An instance's look
 * becomes one 64-bit hash, so two looks compare with a single test. A camera becomes a projection
 * matrix for a given aspect ratio.
 */
#include "platform/render/RenderFrame.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/LookHash.h"
#include "platform/render/MeshLibrary.h"

namespace engine {

uint64_t LookOf(const MeshInstance& m, bool withMeshVersion) {
    LookHash h;
    h.Word(static_cast<uint32_t>(m.mesh));
    // Zero stands in for the version, so a mesh that only reshapes in place keeps this hash.
    h.Word(withMeshVersion ? MeshLibrary::Version(m.mesh) : 0u);
    const float* w = &m.world[0][0];
    for (int i = 0; i < 16; ++i)
        h.Float(w[i]);
    const RenderMaterial& mat = m.material;
    for (int i = 0; i < 4; ++i)
        h.Float(mat.baseColor[i]);
    for (int i = 0; i < 3; ++i)
        h.Float(mat.emission[i]);
    h.Float(mat.playingForward);
    h.Float(mat.appearFxTime);
    h.Float(mat.alpha);
    // Each flag has its own bit: bevel with both shadow flags gives 1 + 4 + 8 = 13.
    h.Word((mat.bevel ? 1u : 0u) | (mat.unlit ? 2u : 0u) | (m.castsShadows ? 4u : 0u) |
           (m.receivesShadows ? 8u : 0u));
    h.Word(static_cast<uint32_t>(m.layer));
    return h.h;
}

glm::mat4 RenderCamera::ProjectionFor(float aspect) const {
    // A set projection is returned as it is, without aspect or lens shift.
    if (projection)
        return *projection;
    glm::mat4 p;
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        p = glm::ortho(-w, w, -h, h, nearClip, farClip);
    } else {
        p = glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
    }
    // The shift is in normalised device units, added after the divide by w: w is 1 for an
    // orthographic view and the distance -z for a perspective one.
    if (orthographic) {
        p[3][0] += lensShift.x;
        p[3][1] += lensShift.y;
    } else {
        // At z = -10 a shift of 0.2 adds 2 to clip x, and dividing by w = 10 gives 0.2.
        p[2][0] -= lensShift.x;
        p[2][1] -= lensShift.y;
    }
    return p;
}

}  // namespace engine
