#pragma once
// A consumable boost: bought one unit at a time, counted, selected for play in the boost shop and
// spent in play by pressing its button.

#include <cstdint>

#include "shops/BoostItem.h"

namespace game {

class BuyableBoostItem : public BoostItem {
  public:
    std::shared_ptr<BoostItem> Clone() const override;
    // From another consumable: name, count and selection; from any other class: nothing.
    void CopyOnlySerialized(const BoostItem& from) override;
    std::string_view TypeName() const override { return "BuyableBoostItem"; }

    // Price of one unit, in whole money units. Not stored.
    std::int32_t price = 0;
    // Units owned: uses left. Stored.
    std::int32_t count = 0;
    // Chosen to get a button in play. Stored.
    bool isSelected = false;
};

}  // namespace game
