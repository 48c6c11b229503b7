#pragma once
// On the root node of every piece. The root is the piece's origin, about which it turns; its
// direct children are the cubes, each with a BlockColor and a MeshRenderer of its own.

#include <cstdint>
#include <string>
#include <vector>

#include "core/BlockColor.h"
#include "core/BlockType.h"
#include "core/PieceModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace game {

class PlaneController;

class Block : public engine::Component {
  public:
    // Rebuilds `waypoints` from the children and takes the field from the registry. Whoever
    // brings the piece in has registered it with the field already.
    void Start() override;

    // The piece as the well's rules see it: the root's position and each cube's offset from it
    // rounded to whole cells. False when a cube is gone (its offset then reads as the root's).
    bool Model(PieceModel& out) const;

    // Gives every cube the colour through its BlockColor.
    void setColor(Color32 color);
    // The colour of the first cube; white when the piece has no cubes.
    Color32 getColor() const;

    // The cubes. Filled by the template so that a fresh copy can be registered at once.
    std::vector<engine::Ref<engine::Node>> waypoints;
    bool Rotated = true;
    engine::Ref<PlaneController> plane;
    bool Colorizeble = true;
    std::int32_t BlockCustomizationSetNum = 0;
    std::int32_t BlockCustomizationNum = 0;
    // Bombs: the look of the explosion.
    const engine::Prefab* explosionEffect = nullptr;
    BlockType Type = BlockType::Block;
    // The resource path of the template this piece was made from ("Figures/L3", "Bombs/Classic"),
    // so that a saved game can make it again.
    std::string templatePath;
};

}  // namespace game
