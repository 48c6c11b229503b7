/*
 * Copies a consumable whole, or only its stored members, so that a merge leaves the working item's
 * price alone.
 */
#include "shops/BuyableBoostItem.h"

namespace game {

std::shared_ptr<BoostItem> BuyableBoostItem::Clone() const {
    return std::make_shared<BuyableBoostItem>(*this);
}

void BuyableBoostItem::CopyOnlySerialized(const BoostItem& from) {
    const auto* stored = dynamic_cast<const BuyableBoostItem*>(&from);
    if (!stored)
        return;
    uniqName = stored->uniqName;
    count = stored->count;
    isSelected = stored->isSelected;
}

}  // namespace game
