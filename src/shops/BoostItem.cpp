/*
 * Copies a boost whole, or overlays only its stored name from another.
 */
#include "shops/BoostItem.h"

namespace game {

std::shared_ptr<BoostItem> BoostItem::Clone() const {
    return std::make_shared<BoostItem>(*this);
}

void BoostItem::CopyOnlySerialized(const BoostItem& from) {
    uniqName = from.uniqName;
}

}  // namespace game
