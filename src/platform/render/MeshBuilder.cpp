/*
 * Collects triangles on the CPU and turns them into indexed meshes. The Add methods and Append
 * push vertices and indices into data_ without looking for equal ones; Build merges those into a
 * new MeshData. Flat shapes take their normal from the order of their corners, while boxes and
 * spheres go through AddOriented, which settles the winding from a point inside the solid.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <map>

namespace engine {

MeshBuilder& MeshBuilder::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                      const glm::vec4& color) {
    // The length is twice the triangle's area; with no area it is 0, and the up normal is used
    // instead of dividing by zero.
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    auto base = static_cast<uint32_t>(data_.vertices.size());
    data_.vertices.push_back({a, n, color});
    data_.vertices.push_back({b, n, color});
    data_.vertices.push_back({c, n, color});
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
    return *this;
}

MeshBuilder& MeshBuilder::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                                  const glm::vec3& d, const glm::vec4& color) {
    // Adding both halves weights each by its area, so a bent quad gets an average and a quad with
    // one collapsed half still gets the other's normal.
    glm::vec3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    float len = glm::length(n);
    n = len > 0.0f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    auto base = static_cast<uint32_t>(data_.vertices.size());
    for (const glm::vec3& p : {a, b, c, d})
        data_.vertices.push_back({p, n, color});
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return *this;
}

// Only the order of b and c may change; the given normals are stored as they are. The test holds
// for a convex solid, whose faces all look away from an inner point.
void MeshBuilder::AddOriented(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                              const glm::vec3& inside) {
    auto base = static_cast<uint32_t>(data_.vertices.size());
    glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    glm::vec3 centroid = (a.position + b.position + c.position) / 3.0f;
    bool flip = glm::dot(n, centroid - inside) < 0.0f;
    data_.vertices.push_back(a);
    data_.vertices.push_back(flip ? c : b);
    data_.vertices.push_back(flip ? b : c);
    data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
}

MeshBuilder& MeshBuilder::AddBox(const glm::vec3& centre, const glm::vec3& size,
                                 const glm::vec4& color, float bevel) {
    glm::vec3 h = glm::abs(size) * 0.5f;
    // A unit cube has h = 0.5, so b stops at 1/3 and its faces keep a flat middle at least 1/3
    // wide.
    float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 2.0f / 3.0f);
    // Corner (sx, sy, sz) seen from the face of axis `axis`: on that face, pulled in by the bevel
    // along the other two axes.
    auto facePoint = [&](int axis, const glm::vec3& s) {
        // With h = 0.5 and b = 0.1, corner (1, 1, 1) lies at (0.5, 0.4, 0.4) for axis 0 and at
        // (0.4, 0.5, 0.4) for axis 1, before the centre is added.
        glm::vec3 p = s * (h - glm::vec3(b));
        p[axis] = s[axis] * h[axis];
        return centre + p;
    };
    auto axisNormal = [](int axis, float sign) {
        glm::vec3 n(0.0f);
        n[axis] = sign;
        return n;
    };
    auto vertex = [&](int axis, const glm::vec3& s) {
        return MeshVertex{facePoint(axis, s), axisNormal(axis, s[axis]), color};
    };
    // Faces.
    for (int axis = 0; axis < 3; ++axis)
        for (float sign : {-1.0f, 1.0f}) {
            int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 s[4];
            // The sign pairs walk around the face's edge; for sign -1 the walk runs clockwise seen
            // from outside, which AddOriented turns round.
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int k = 0; k < 4; ++k) {
                s[k][axis] = sign;
                s[k][u] = su[k];
                s[k][v] = sv[k];
            }
            AddOriented(vertex(axis, s[0]), vertex(axis, s[1]), vertex(axis, s[2]), centre);
            AddOriented(vertex(axis, s[0]), vertex(axis, s[2]), vertex(axis, s[3]), centre);
        }
    if (b <= 0.0f)
        return *this;
    // Edge chamfers: between the faces of axes a1 and a2, running along the third axis.
    for (int along = 0; along < 3; ++along) {
        int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (float s1 : {-1.0f, 1.0f})
            for (float s2 : {-1.0f, 1.0f}) {
                glm::vec3 lo(0.0f), hi(0.0f);
                lo[a1] = hi[a1] = s1;
                lo[a2] = hi[a2] = s2;
                lo[along] = -1.0f;
                hi[along] = 1.0f;
                // Each end keeps the normal of the face it touches, so shading turns gradually
                // across the strip and Build can share these points with the faces: 24 vertices
                // for 44 triangles in all.
                MeshVertex p0 = vertex(a1, lo), p1 = vertex(a1, hi), p2 = vertex(a2, hi),
                           p3 = vertex(a2, lo);
                AddOriented(p0, p1, p2, centre);
                AddOriented(p0, p2, p3, centre);
            }
    }
    // Corner triangles.
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                glm::vec3 s(sx, sy, sz);
                AddOriented(vertex(0, s), vertex(1, s), vertex(2, s), centre);
            }
    return *this;
}

MeshBuilder& MeshBuilder::AddSphere(const glm::vec3& centre, float radius, const glm::vec4& color,
                                    int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    auto vertex = [&](int ring, int segment) {
        const float polar = 3.14159265f * static_cast<float>(ring) / static_cast<float>(rings);
        // The remainder brings the last segment back to exactly angle 0; a computed 2 pi would
        // differ by rounding and leave doubled vertices along the seam.
        const float around =
            6.28318531f * static_cast<float>(segment % segments) / static_cast<float>(segments);
        const glm::vec3 n(std::sin(polar) * std::cos(around), std::cos(polar),
                          std::sin(polar) * std::sin(around));
        return MeshVertex{centre + n * radius, n, color};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const MeshVertex a = vertex(r, s), b = vertex(r, s + 1), c = vertex(r + 1, s + 1),
                             d = vertex(r + 1, s);
            // At the poles one edge of the band has shrunk to a point: one triangle there.
            if (r > 0)
                AddOriented(a, b, c, centre);
            if (r + 1 < rings)
                AddOriented(a, c, d, centre);
        }
    return *this;
}

// Only vertices and triangles are taken over, not the other mesh's doubleSided and unitBox flags.
MeshBuilder& MeshBuilder::Append(const MeshData& mesh, const glm::mat4& transform) {
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    // A mirroring scale such as (-1, 1, 1) reverses the winding, so b and c are swapped below to
    // keep triangles facing their normals.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    auto base = static_cast<uint32_t>(data_.vertices.size());
    for (MeshVertex v : mesh.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        v.normal = len > 0.0f ? n / len : v.normal;
        data_.vertices.push_back(v);
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1],
                 c = base + mesh.indices[i + 2];
        if (mirrored)
            std::swap(b, c);
        data_.indices.insert(data_.indices.end(), {a, b, c});
    }
    return *this;
}

MeshData MeshBuilder::Build() const {
    MeshData out;
    out.doubleSided = data_.doubleSided;
    out.unitBox = data_.unitBox;
    out.indices.reserve(data_.indices.size());
    std::map<std::array<float, 10>, uint32_t> seen;
    std::vector<uint32_t> remap(data_.vertices.size());
    for (size_t i = 0; i < data_.vertices.size(); ++i) {
        const MeshVertex& v = data_.vertices[i];
        // Only exact matches merge: an unbevelled box goes from 36 vertices to 24, as corners with
        // different face normals stay apart.
        std::array<float, 10> key = {v.position.x, v.position.y, v.position.z, v.normal.x,
                                     v.normal.y,   v.normal.z,   v.color.r,    v.color.g,
                                     v.color.b,    v.color.a};
        // The size is read before the push, so a new key maps to the slot its vertex is about to
        // fill.
        auto [it, added] = seen.emplace(key, static_cast<uint32_t>(out.vertices.size()));
        if (added)
            out.vertices.push_back(v);
        remap[i] = it->second;
    }
    for (uint32_t index : data_.indices)
        out.indices.push_back(remap[index]);
    return out;
}

MeshData MeshBuilder::Cube() {
    MeshBuilder m;
    m.AddBox(glm::vec3(0.0f), glm::vec3(1.0f));
    // Set here and not in AddBox, since it holds only for size 1 around the origin.
    m.data_.unitBox = true;
    return m.Build();
}

MeshData MeshBuilder::Tile() {
    // A light square inside a darker rim, so a floor of tiles reads as a grid.
    MeshBuilder m;
    const float o = 0.5f, i = 0.44f;
    const glm::vec4 inner(1.0f), rim(0.72f, 0.72f, 0.72f, 1.0f);
    auto p = [](float x, float y) { return glm::vec3(x, y, 0.0f); };
    // Facing -z: counter-clockwise seen from -z.
    m.AddQuad(p(-i, -i), p(-i, i), p(i, i), p(i, -i), inner);
    // The rim repeats the inner corners in its own colour, so Build keeps both and the colour
    // changes sharply, 0.06 from the edge.
    m.AddQuad(p(-o, -o), p(-o, o), p(-i, i), p(-i, -i), rim);
    m.AddQuad(p(-o, o), p(o, o), p(i, i), p(-i, i), rim);
    m.AddQuad(p(o, o), p(o, -o), p(i, -i), p(i, i), rim);
    m.AddQuad(p(o, -o), p(-o, -o), p(-i, -i), p(i, -i), rim);
    return m.DoubleSided().Build();
}

MeshData MeshBuilder::Quad() {
    MeshBuilder m;
    m.AddQuad({-0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.5f, -0.5f, 0.0f});
    return m.DoubleSided().Build();
}

}  // namespace engine
