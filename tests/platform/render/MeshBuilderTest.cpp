// Custom meshes: closed boxes must face outwards (culling keeps only front faces), also after a
// mirroring transform, and shared vertices are merged.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace engine {
namespace {

// Every triangle turns its front (counter-clockwise side) away from `centre`, and its vertex
// normals lean the same way.
void ExpectOutwards(const MeshData& m, const glm::vec3& centre) {
    ASSERT_FALSE(m.indices.empty());
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        glm::vec3 out = (a.position + b.position + c.position) / 3.0f - centre;
        ASSERT_GT(glm::dot(n, out), 0.0f) << "triangle " << i / 3 << " faces inwards";
        for (const MeshVertex* v : {&a, &b, &c})
            ASSERT_GT(glm::dot(v->normal, n), 0.0f) << "triangle " << i / 3;
    }
}

TEST(MeshBuilderTest, BoxesFaceOutwardsPlainBevelledAndMirrored) {
    MeshData cube = MeshBuilder::Cube();
    ExpectOutwards(cube, glm::vec3(0.0f));
    EXPECT_EQ(cube.vertices.size(), 24u);  // 4 per face once shared corners are merged
    EXPECT_EQ(cube.triangleCount(), 12);
    EXPECT_TRUE(cube.unitBox);

    const glm::vec3 centre(1.0f, 2.0f, -1.0f);
    MeshData bevelled =
        MeshBuilder().AddBox(centre, {2.0f, 1.0f, 0.5f}, glm::vec4(1.0f), 0.1f).Build();
    ExpectOutwards(bevelled, centre);
    EXPECT_EQ(bevelled.triangleCount(), 12 + 24 + 8);  // faces, edge chamfers, corners

    glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
    MeshData mirrored = MeshBuilder().Append(bevelled, mirror).Build();
    ExpectOutwards(mirrored, glm::vec3(mirror * glm::vec4(centre, 1.0f)));
}

TEST(MeshBuilderTest, LibraryKeepsIdsWhenAMeshIsReplaced) {
    EXPECT_EQ(MeshLibrary::Find("Cube"), kMeshCube);
    EXPECT_EQ(MeshLibrary::Find("Tile"), kMeshTile);
    EXPECT_EQ(MeshLibrary::Find("Quad"), kMeshQuad);
    EXPECT_EQ(MeshLibrary::Find("NoSuchMesh"), -1);
    EXPECT_EQ(MeshLibrary::Get(-1), nullptr);
    MeshId id = MeshLibrary::Register("TestChest", MeshBuilder::Cube());
    uint32_t version = MeshLibrary::Version(id);
    EXPECT_EQ(MeshLibrary::Register("TestChest", MeshBuilder::Quad()), id);
    EXPECT_GT(MeshLibrary::Version(id), version);
    EXPECT_TRUE(MeshLibrary::Get(id)->doubleSided);
}

}  // namespace
}  // namespace engine
