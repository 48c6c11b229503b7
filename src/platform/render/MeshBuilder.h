#pragma once
// Mesh data on the CPU side and a small builder for custom meshes (the chest, icon models).
// Triangles are stored with counter-clockwise order seen from the side their normal points to.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};  // multiplies the material's base colour
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool doubleSided = false;  // drawn from both sides (flat meshes)
    // The unit cube centred on the origin: the shader rounds its edges (bevel) from the
    // object-space position, so the soft edges cost no extra vertices.
    bool unitBox = false;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

class MeshBuilder {
  public:
    // A flat triangle; its normal follows the counter-clockwise order a, b, c.
    MeshBuilder& AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                             const glm::vec4& color = glm::vec4(1.0f));
    // A flat quad a, b, c, d in order around its edge.
    MeshBuilder& AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c,
                         const glm::vec3& d, const glm::vec4& color = glm::vec4(1.0f));
    // An axis-aligned box; `bevel` (world units, clamped to a third of the smallest side) cuts
    // its edges and corners with smoothly shaded chamfers.
    MeshBuilder& AddBox(const glm::vec3& centre, const glm::vec3& size,
                        const glm::vec4& color = glm::vec4(1.0f), float bevel = 0.0f);
    // A smoothly shaded sphere of `segments` around its vertical axis and `rings` from pole to
    // pole (at least 3 and 2).
    MeshBuilder& AddSphere(const glm::vec3& centre, float radius,
                           const glm::vec4& color = glm::vec4(1.0f), int segments = 16,
                           int rings = 10);
    // Another mesh's triangles moved by `transform`.
    MeshBuilder& Append(const MeshData& mesh, const glm::mat4& transform = glm::mat4(1.0f));
    MeshBuilder& DoubleSided(bool on = true) {
        data_.doubleSided = on;
        return *this;
    }
    // The mesh, with identical vertices shared.
    MeshData Build() const;

    // The built-in meshes.
    static MeshData Cube();
    static MeshData Tile();
    static MeshData Quad();

  private:
    // Adds a triangle with per-vertex normals, turned so that it faces away from `inside`.
    void AddOriented(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                     const glm::vec3& inside);
    MeshData data_;
};

}  // namespace engine
