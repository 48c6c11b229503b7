#pragma once
// Ripples a water surface: the node's mesh is a square grid of vertices (row × row, row after
// row), and every 0.03 s each vertex of grid row i rises by 0.02 × sin(t + 30 i), t being the
// seconds since the scene was loaded. The mesh is edited in place in the mesh library, so each
// water surface needs a mesh name of its own. While nothing draws live shapes (a preset with
// still water, or no renderer) the surface lies flat, as it was made, also when that begins in
// the middle of a ripple.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderFrame.h"

namespace game {

class MoveWater : public engine::Component {
  public:
    // Scene values kept with the surface; the ripple does not read them.
    float height = 0.0f;
    float time = 0.0f;
    // Vertices per grid row, and one phase offset (radians) per row.
    int row = 0;
    std::vector<int> dobavka;
    // Working copy of the mesh's vertex positions.
    std::vector<glm::vec3> vertices;
    // The node's mesh (id in the mesh library), -1 when the node has none.
    engine::MeshId mesh = -1;

    static constexpr float kStepSeconds = 0.03f;
    static constexpr float kAmplitude = 0.02f;
    static constexpr int kRowPhase = 30;
    static constexpr float kJitter = 0.1f;

    void Start() override;

    // One ripple step at scene time `seconds`: moves the vertices, and unless the last shape
    // handed to the library was not drawn yet, recomputes the normals and hands it the new one.
    void Wave(float seconds);

  private:
    engine::Sequence WaveLoop();
    std::string meshName_;
    engine::MeshData data_;
    engine::MeshData flat_;  // the surface as it was made
    bool shaped_ = false;    // a rippled shape of this surface is in the library
};

}  // namespace game
