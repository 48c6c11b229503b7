#pragma once
// Meshes on the device: each library mesh uploaded on first use and again after its version
// changes, the buffer of per-instance records every instanced draw reads, and the few fixed
// shapes the passes draw (a unit quad for sprites, a buffer of line vertices, an empty vertex
// array for full-screen triangles).

#include <cstdint>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GLBackend.h"

namespace engine {
struct MeshData;
}

namespace engine::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    int indexCount = 0;
    uint32_t version = 0;
    bool doubleSided = false;
    // Large meshes (a water surface) are split into patches of nearby triangles, each with its
    // own bounding sphere, so only the patches in view are drawn.
    struct Chunk {
        int first = 0, count = 0;  // index range
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    std::vector<Chunk> chunks;
    // The source indices last uploaded: a new version with the same triangles (water that only
    // moves its vertices) keeps its patches and index buffer.
    std::vector<uint32_t> sourceIndices;
    std::vector<uint32_t> chunkedIndices;
};

// Instance record as the lit and shadow programs read it.
struct Instance {
    float model[16];
    float color[4];
    float emission[4];  // rgb emission, dissolve start time
    float params[4];    // bevel, receives shadows, unlit, dissolving
};

// Instance record of the sprite program (sprites and particles).
struct SpriteInstanceRecord {
    float model[16];
    float color[4];
    float params[4];  // shape
};

// Copies a matrix into an instance record's model field.
inline void CopyModel(float (&out)[16], const glm::mat4& m) {
    std::memcpy(out, glm::value_ptr(m), sizeof out);
}

class Meshes {
  public:
    Meshes() = default;
    ~Meshes();
    Meshes(const Meshes&) = delete;
    Meshes& operator=(const Meshes&) = delete;

    void Init();
    // The mesh on the device, uploaded first if its version changed; nullptr when the library
    // has no such mesh or it is empty.
    GpuMesh* Get(MeshId id);
    // Replaces the instance buffer's contents.
    void UploadInstances(const std::vector<Instance>& instances);
    // Binds the mesh's vertex array with its instance attributes reading from `firstInstance`.
    void BindInstanceAttributes(GpuMesh& mesh, size_t firstInstance);

    GLuint emptyVao() const { return emptyVao_; }
    GLuint spriteVao() const { return spriteVao_; }
    GLuint spriteInstances() const { return spriteInstanceVbo_; }
    GLuint lineVao() const { return lineVao_; }
    GLuint lineVertices() const { return lineVbo_; }

  private:
    // The mesh's indices, reordered patch by patch when it is large (filling `chunks`).
    const std::vector<uint32_t>& ChunkIndices(const MeshData& data,
                                              std::vector<GpuMesh::Chunk>& chunks);

    std::vector<GpuMesh> meshes_;
    std::vector<uint32_t> chunkScratch_;
    GLuint instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    GLuint emptyVao_ = 0;
    GLuint spriteVao_ = 0, spriteQuadVbo_ = 0, spriteInstanceVbo_ = 0;
    GLuint lineVao_ = 0, lineVbo_ = 0;
};

}  // namespace engine::gl
