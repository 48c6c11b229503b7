#pragma once
// Every mesh the renderers can draw, by id and by name. The built-in "Cube", "Tile" and "Quad"
// have the ids kMeshCube, kMeshTile and kMeshQuad; custom meshes are registered by the game.
// Renderers upload a mesh on first use and again after its version changes.

#include <cstdint>
#include <string>

#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderFrame.h"

namespace engine {

// A mesh's box in its own space and the sphere around that box.
struct MeshBounds {
    glm::vec3 lo{0.0f}, hi{0.0f};
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

class MeshLibrary {
  public:
    // Registers (or replaces, keeping the id) the mesh under `name`.
    static MeshId Register(const std::string& name, MeshData data);
    // The id of that name, or -1.
    static MeshId Find(const std::string& name);
    // The mesh of that id, or nullptr.
    static const MeshData* Get(MeshId id);
    // Its bounds as last registered, or nullptr when there is no such mesh.
    static const MeshBounds* Bounds(MeshId id);
    static uint32_t Version(MeshId id);
    static int Count();

    // A renderer took the mesh's current version to draw. What reshapes every few frames
    // (rippling water) builds its next shape only once its last one was taken: a renderer that
    // draws it now and then asks for no more work than that.
    static void Take(MeshId id);
    static bool Taken(MeshId id);

    // Whether meshes that change every few frames (rippling water) need rebuilding: off in runs
    // that never draw, where only the behaviour's own state has to move on.
    static void SetLiveUpdates(bool enabled) { liveUpdates_ = enabled; }
    static bool liveUpdates() { return liveUpdates_; }

  private:
    static inline bool liveUpdates_ = true;
};

}  // namespace engine
