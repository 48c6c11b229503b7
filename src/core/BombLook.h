#pragma once
// The bomb piece's look: a round body with a metal cap, a fuse of small blocks curling up from
// the cap and a spark at the fuse's tip. It all hangs on the piece's one cube node, so the field,
// the preview and the saved game still see a one-cube piece; what rises above the cell is look
// only. The meshes are built in code the first time a bomb is made in a run that draws.

#include <glm/vec3.hpp>
#include <memory>

#include "platform/engine/EngineFwd.h"

namespace game {

class BombLook {
  public:
    static constexpr const char* kBodyMesh = "Bomb/Body";
    static constexpr const char* kFuseMesh = "Bomb/Fuse";
    // A unit sphere (diameter 1) for the blast's fireball.
    static constexpr const char* kBallMesh = "Bomb/Ball";
    // Where the spark burns, from the cube's centre.
    static constexpr glm::vec3 kSparkAt{0.17f, 0.74f, 0.0f};

    // Gives `cube` the body in `material` (the skin set's bomb look), the cap and fuse, the spark
    // and the BombFuse that makes the spark flicker and the body glow.
    static void Dress(engine::Node& cube, const std::shared_ptr<engine::Material>& material);
    // Registers the meshes unless they are.
    static void RegisterMeshes();
};

}  // namespace game
