#pragma once
// A boost asset of the catalogue: authored data, never changed at run time. A working copy of a
// boost is always the Clone of the item inside its asset, never the asset's item itself.

#include <memory>
#include <string>

#include "shops/BoostItem.h"

namespace game {

class BoostItemSO {
  public:
    virtual ~BoostItemSO() = default;
    // The working copy of the boost inside the asset; null for an asset that holds none.
    virtual std::shared_ptr<BoostItem> CloneItem() const { return nullptr; }

    // The icon of the boost on its shop panel and its button in play (an IconPainter name).
    std::string icon;
};

}  // namespace game
