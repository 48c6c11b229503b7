/*
 * Gives the panel its own boost, cloned from its asset.
 */
#include "shops/BoostPanel.h"

#include "shops/BoostItemSO.h"

namespace game {

void BoostPanel::Load() {
    item = boostItem ? boostItem->CloneItem() : nullptr;
}

}  // namespace game
