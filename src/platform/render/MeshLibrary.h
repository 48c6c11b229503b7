#pragma once
// Every mesh the renderers can draw, by id and by name. The built-in "Cube", "Tile" and "Quad"
// have the ids kMeshCube, kMeshTile and kMeshQuad; custom meshes are registered by the game.
// Renderers upload a mesh on first use and again after its version changes.

#include <cstdint>
#include <string>

#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderFrame.h"

namespace engine {

class MeshLibrary {
  public:
    // Registers (or replaces, keeping the id) the mesh under `name`.
    static MeshId Register(const std::string& name, MeshData data);
    // The id of that name, or -1.
    static MeshId Find(const std::string& name);
    // The mesh of that id, or nullptr.
    static const MeshData* Get(MeshId id);
    static uint32_t Version(MeshId id);
    static int Count();

    // Whether meshes that change every few frames (rippling water) need rebuilding: off in runs
    // that never draw, where only the behaviour's own state has to move on.
    static void SetLiveUpdates(bool enabled) { liveUpdates_ = enabled; }
    static bool liveUpdates() { return liveUpdates_; }

  private:
    static inline bool liveUpdates_ = true;
};

}  // namespace engine
