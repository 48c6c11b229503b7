#pragma once
// The asset of a consumable boost.

#include "shops/BoostItemSO.h"
#include "shops/BuyableBoostItem.h"

namespace game {

class BuyableBoostItemSO : public BoostItemSO {
  public:
    std::shared_ptr<BoostItem> CloneItem() const override { return boostItem.Clone(); }

    BuyableBoostItem boostItem;
};

}  // namespace game
