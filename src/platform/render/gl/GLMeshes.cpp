/*
 * Keeps meshes, sprite quads, line vertices and per-instance data in GL buffers. Get uploads a
 * mesh on first use and again when its library version changes, with ChunkIndices regrouping the
 * triangles of large meshes into patches that have bounding spheres. To draw, a mesh comes from
 * Get, UploadInstances fills the one buffer all meshes share, and BindInstanceAttributes points
 * the mesh at its run of instances. Init must come before the instance calls, and everything here,
 * the destructor included, needs the GL context current.
 */
#include "platform/render/gl/GLMeshes.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/render/MeshLibrary.h"

namespace engine::gl {
namespace {

// Meshes with more triangles than this are split into patches of about kChunkTriangles.
constexpr size_t kChunkAbove = 2048, kChunkTriangles = 128;

}  // namespace

Meshes::~Meshes() {
    for (GpuMesh& m : meshes_) {
        // Slots whose mesh was never uploaded hold zero names, which GL ignores when deleting.
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    GLuint buffers[] = {instanceVbo_, spriteQuadVbo_, spriteInstanceVbo_, lineVbo_};
    glDeleteBuffers(4, buffers);
    GLuint vaos[] = {spriteVao_, lineVao_, emptyVao_};
    glDeleteVertexArrays(3, vaos);
}

void Meshes::Init() {
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &emptyVao_);

    // Sprites: one unit quad, instanced.
    glGenVertexArrays(1, &spriteVao_);
    glGenBuffers(1, &spriteQuadVbo_);
    glGenBuffers(1, &spriteInstanceVbo_);
    glBindVertexArray(spriteVao_);
    // Two counter-clockwise triangles as six plain corners, so no index buffer is needed.
    const float quad[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f,  0.5f,
                          -0.5f, -0.5f, 0.5f, 0.5f,  -0.5f, 0.5f};
    glBindBuffer(GL_ARRAY_BUFFER, spriteQuadVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // glVertexAttribPointer records the buffer bound at the time of the call. Binding the instance
    // buffer here leaves attribute 0 on the quad and puts 1 to 6 on the per-sprite records, which
    // must begin with 24 floats: attribute 3 (i = 2) starts at byte 32.
    glBindBuffer(GL_ARRAY_BUFFER, spriteInstanceVbo_);
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(1 + i);
        glVertexAttribPointer(1 + i, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteInstanceRecord),
                              reinterpret_cast<void*>(sizeof(float) * 4 * i));
        glVertexAttribDivisor(1 + i, 1);
    }

    // Line vertices are seven tightly packed floats, three for attribute 0 and four for attribute
    // 1, so the stride is 28 bytes and the second attribute starts at byte 12.
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(float) * 7, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(float) * 7,
                          reinterpret_cast<void*>(sizeof(float) * 3));
    glBindVertexArray(0);
}

// Returns either the mesh's own indices, with chunks left empty, or chunkScratch_, which the next
// large mesh overwrites. Each triangle lands in exactly one bucket, so the index count stays the
// same and only the order changes.
const std::vector<uint32_t>& Meshes::ChunkIndices(const MeshData& data,
                                                  std::vector<GpuMesh::Chunk>& chunks) {
    chunks.clear();
    const size_t triangles = data.indices.size() / 3;
    if (triangles <= kChunkAbove)
        return data.indices;
    // Bucket the triangles by their centres on a grid over the mesh's two widest axes.
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const MeshVertex& v : data.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 size = hi - lo;
    // Starts from x and y and lets z replace the smaller of them if it is larger than either. A
    // size of (100, 2, 40) gives x and z; (2, 100, 40) gives z and y.
    int a = 0, b = 1;
    if (size.z > size[a] || size.z > size[b])
        (size.x < size.y ? a : b) = 2;
    // Patches about as wide as they are long: a long, narrow river is cut along its length.
    const float patches = static_cast<float>(triangles) / static_cast<float>(kChunkTriangles);
    // The floor of 1e-3 keeps a mesh without extent along b from dividing by zero.
    const float ratio = std::max(size[a], 1e-3f) / std::max(size[b], 1e-3f);
    // For example, 12800 triangles make 100 patches; over 100 by 25 units the ratio is 4, so sideA
    // is sqrt(400) = 20 and sideB is 100 / 20 = 5, which gives cells of 5 by 5 units.
    const int sideA = std::clamp(static_cast<int>(std::lround(std::sqrt(patches * ratio))), 1, 64);
    const int sideB =
        std::clamp(static_cast<int>(std::lround(patches / static_cast<float>(sideA))), 1, 64);
    auto cell = [&](float v, int axis, int sides) {
        // A flat axis puts everything in cell 0. A centre on the upper bound gives t = 1 and so
        // the index sides, which the clamp brings back to the last cell.
        const float t = size[axis] > 0.0f ? (v - lo[axis]) / size[axis] : 0.0f;
        return std::clamp(static_cast<int>(t * static_cast<float>(sides)), 0, sides - 1);
    };
    std::vector<std::vector<uint32_t>> buckets(static_cast<size_t>(sideA * sideB));
    for (size_t t = 0; t < triangles; ++t) {
        const uint32_t* tri = &data.indices[t * 3];
        glm::vec3 c(0.0f);
        for (int k = 0; k < 3; ++k)
            c += data.vertices[tri[k]].position;
        c /= 3.0f;
        std::vector<uint32_t>& bucket =
            buckets[static_cast<size_t>(cell(c[a], a, sideA) * sideB + cell(c[b], b, sideB))];
        bucket.insert(bucket.end(), tri, tri + 3);
    }
    chunkScratch_.clear();
    for (const std::vector<uint32_t>& bucket : buckets) {
        if (bucket.empty())
            continue;
        GpuMesh::Chunk chunk;
        // Both first and count are in indices, not triangles.
        chunk.first = static_cast<int>(chunkScratch_.size());
        chunk.count = static_cast<int>(bucket.size());
        glm::vec3 clo(1e30f), chi(-1e30f);
        for (uint32_t i : bucket) {
            clo = glm::min(clo, data.vertices[i].position);
            chi = glm::max(chi, data.vertices[i].position);
        }
        // The sphere is fitted to the vertices and not to the grid cell, because triangles sorted
        // by their centres can stick out of it. Half the box's diagonal reaches every corner,
        // though a tighter sphere may exist.
        chunk.centre = (clo + chi) * 0.5f;
        chunk.radius = glm::length(chi - clo) * 0.5f;
        chunks.push_back(chunk);
        chunkScratch_.insert(chunkScratch_.end(), bucket.begin(), bucket.end());
    }
    return chunkScratch_;
}

// Returns null for an unknown mesh or one without indices. Otherwise it may upload, which changes
// the array buffer binding and leaves no vertex array bound.
GpuMesh* Meshes::Get(MeshId id) {
    const MeshData* data = MeshLibrary::Get(id);
    if (!data || data->indices.empty())
        return nullptr;
    if (static_cast<size_t>(id) >= meshes_.size())
        meshes_.resize(static_cast<size_t>(id) + 1);
    GpuMesh& m = meshes_[static_cast<size_t>(id)];
    uint32_t version = MeshLibrary::Version(id);
    if (m.vao && m.version == version)
        return &m;
    if (!m.vao) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
    }
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
                 data->vertices.data(), GL_STATIC_DRAW);
    // Comparing the whole index list tells a deformed mesh from a rebuilt one. When it is
    // unchanged, the index buffer is not uploaded again and remains attached to the vertex array.
    if (m.version != 0 && m.sourceIndices == data->indices) {
        // Same triangles, moved vertices: the patches keep their triangles, their spheres move.
        for (GpuMesh::Chunk& chunk : m.chunks) {
            glm::vec3 lo(1e30f), hi(-1e30f);
            for (int k = chunk.first; k < chunk.first + chunk.count; ++k) {
                const glm::vec3& p =
                    data->vertices[m.chunkedIndices[static_cast<size_t>(k)]].position;
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            chunk.centre = (lo + hi) * 0.5f;
            chunk.radius = glm::length(hi - lo) * 0.5f;
        }
    } else {
        const std::vector<uint32_t>& indices = ChunkIndices(*data, m.chunks);
        // The element buffer binding is stored in the vertex array, so m.vao has to be bound at
        // this point.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        m.sourceIndices = data->indices;
        // A copy is needed because indices may refer to the shared scratch list. It lets a later
        // deformation refit the spheres; a mesh without patches has none to refit and keeps
        // nothing.
        m.chunkedIndices = m.chunks.empty() ? std::vector<uint32_t>() : indices;
    }
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Attributes 3 to 9 advance once per instance, but they get their pointers only in
    // BindInstanceAttributes, which must run before the mesh is drawn.
    for (GLuint i = 3; i <= 9; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    m.indexCount = static_cast<int>(data->indices.size());
    m.version = version;
    m.doubleSided = data->doubleSided;
    // Comes after the last read of data, so nothing in this method depends on the mesh data past
    // this call.
    MeshLibrary::Take(id);
    return &m;
}

void Meshes::UploadInstances(const std::vector<Instance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = instances.size() * sizeof(Instance);
    // Growth at least doubles the capacity: with 1000 bytes held, a need of 1200 gives 2000 and a
    // need of 5000 gives 5000. It never shrinks.
    if (bytes > instanceCapacity_)
        instanceCapacity_ = std::max(bytes, instanceCapacity_ * 2);
    // Orphan the old storage so the driver need not wait for draws still reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr,
                 GL_STREAM_DRAW);
    if (bytes)
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// The starting instance is built into the attribute pointers, so this has to be called again for
// each run of instances. Attribute 5 (i = 2) of a run starting at instance 10 begins at 10 *
// sizeof(Instance) + 32 bytes. The vertex array stays bound for the draw that follows.
void Meshes::BindInstanceAttributes(GpuMesh& mesh, size_t firstInstance) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t base = firstInstance * sizeof(Instance);
    for (GLuint i = 0; i < 7; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<void*>(base + sizeof(float) * 4 * i));
}

}  // namespace engine::gl
