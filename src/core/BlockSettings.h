#pragma once
// Skin sets: each offers cube skins (mesh and material), may colour pieces from the palette, and
// has its own bomb and shop model. A set's number is its position in `blockSets`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/BlockColor.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"

namespace game {

struct BlockCustom {
    std::string blockMesh = "Cube";
    std::shared_ptr<engine::Material> blockMaterial;
};

struct BlockSet {
    std::string name;
    std::vector<BlockCustom> blocks;
    bool blockColorizable = false;
    const engine::Prefab* bombPrefab = nullptr;
    const engine::Prefab* prefabForShop = nullptr;
    std::int32_t price = 0;
    bool isPurchased = false;

    // A field-by-field copy.
    std::shared_ptr<BlockSet> Clone() const { return std::make_shared<BlockSet>(*this); }
};

class BlockSettings {
  public:
    // The default palette of piece colours.
    static const std::vector<Color32>& DefaultPalette();

    // New lists; the BlockSet entries are shared with this object.
    std::shared_ptr<BlockSettings> Clone() const { return std::make_shared<BlockSettings>(*this); }

    std::vector<std::shared_ptr<BlockSet>> blockSets;
    std::vector<Color32> BlockColors = DefaultPalette();
};

}  // namespace game
