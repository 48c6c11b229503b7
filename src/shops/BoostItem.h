#pragma once
// A boost of the catalogue as the game works with it: a working copy made from the boost's asset
// (Clone) and overlaid with the player's stored progress (CopyOnlySerialized). The base class
// carries what every boost has; consumables and levelled boosts derive from it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class BoostItem {
  public:
    virtual ~BoostItem() = default;

    // A new item of the same class with every field copied, stored or not.
    virtual std::shared_ptr<BoostItem> Clone() const;
    // Copies the stored fields of `from` when it is of this item's class; the base form copies
    // the name only. Fields that are not stored (prices, levels, display values) stay.
    virtual void CopyOnlySerialized(const BoostItem& from);
    // The class name the stored document tags the item with.
    virtual std::string_view TypeName() const { return "BoostItem"; }

    // The boost's name (BoostNameConstants); lookups compare it exactly. Stored.
    std::string uniqName;
    // Whether the shop offers the boost. Not stored.
    bool isEnabled = true;
};

// A working copy of the catalogue: one entry per catalogue position, in catalogue order; an
// entry is null where the catalogue holds no boost. Shared so that the shop's panels and the
// list can hold the same items.
using BoostItemList = std::vector<std::shared_ptr<BoostItem>>;

}  // namespace game
