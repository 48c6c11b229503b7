#pragma once
// Draws a mesh at its node's world transform with its own material instance.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/render/Material.h"
#include "platform/render/RenderFrame.h"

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

    // Moves now and then, with rests in between, and is never to be taken for still (the cubes
    // of the falling piece): a renderer that keeps what stands still in a cached layer would
    // otherwise take it in during a rest and have to build the layer again when it moves on.
    bool keepsMoving = false;

    // Where something stands between the camera and this renderer, it is drawn again over it,
    // see-through, so that it is never lost behind what is in front (the falling piece in a deep
    // stack). It is drawn every frame, never taken for still.
    bool showsThrough = false;

    // Says that this renderer has come to rest where it will stay a while (a cube that landed in
    // the well): it is taken for still again as soon as something new would be, however often
    // it moved before (the presenter otherwise waits longer after each move, to tell things
    // that move now and then from things that stay).
    void Settle() {
        stillness_ = {};
        placeStillness_ = {};
    }

  private:
    friend class ScenePresenter;
    // How long this renderer has looked the same (kept by the scene presenter, which hands what
    // stays still to the renderer as static).
    struct Stillness {
        uint64_t look = 0;
        long since = 0;  // presenter frame of the last change (0: not seen yet)
        int moves = 0;   // times it started changing after a rest, its appearance included
    };

    std::string mesh_ = "Cube";
    std::shared_ptr<Material> material_;
    Stillness stillness_;
    Stillness placeStillness_;  // the same, not counting changes of the mesh's shape
    // What the presenter last read from the material, and from which version of it.
    const Material* readMaterial_ = nullptr;
    uint64_t readVersion_ = 0;
    RenderMaterial read_;
    // The looks (LookOf, with and without the mesh's version) the presenter last worked out,
    // and all they were worked out from: kept while none of it changed.
    struct Looks {
        uint64_t world = 0;  // the node's world version
        const Material* material = nullptr;
        uint64_t materialVersion = 0;
        MeshId mesh = -1;
        uint32_t meshVersion = 0;
        int layer = 0;
        bool casts = false, receives = false;
        uint64_t look = 0, placeLook = 0;
    };
    Looks looks_;
};

}  // namespace engine
