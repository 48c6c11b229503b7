#pragma once
// Draws a mesh at its node's world transform with its own material instance.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"

namespace engine {

// Built-in meshes by name: "Cube" (bevelled unit cube centred on the origin), "Tile" (flat unit
// square in the x-y plane, facing -z), "Quad"; further meshes can be registered by the renderer.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::string mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::string& mesh() const { return mesh_; }
    void SetMesh(std::string mesh) { mesh_ = std::move(mesh); }

    // This renderer's material (made on first use if none was given).
    Material& material();
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    void SetMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    bool castShadows = true;
    bool receiveShadows = true;
    int layer = 0;  // bit index tested against a camera's culling mask

  private:
    std::string mesh_ = "Cube";
    std::shared_ptr<Material> material_;
};

}  // namespace engine
