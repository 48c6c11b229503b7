#pragma once
// What the player can do with the boost catalogue's working copy, with the money checks: buy a
// unit of a consumable, buy the next level of a levelled boost, select or deselect a consumable
// for play. Every change is stored at once ("Money" and "BoostsSave", a purchase as one
// transaction of both). The boost shop screen
// calls these and adds its sounds and redrawing; the player bot buys through them too.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shops/BoostItem.h"

namespace game {

class BuyableBoostItem;

class BoostPurchases {
  public:
    enum class Result {
        Bought,          // one more unit of a consumable (and it is selected)
        Upgraded,        // one more level
        NoItem,          // the position holds no boost
        NotEnabled,      // the shop does not offer the boost
        MaxLevel,        // the levelled boost is at its highest level
        NotEnoughMoney,  // the whole part of the balance is below the price
    };

    // Buys one unit of the consumable, or the next level of the levelled boost, at `index` of
    // `items` (when ShopScreen::CanPay). On success `money` is lowered by the price, a bought
    // unit selects its consumable (CanEnable with onlyTrue), and `items` ("BoostsSave") and the
    // balance ("Money") are stored as one transaction. Otherwise nothing changes.
    static Result Buy(BoostItemList& items, std::size_t index, float& money);
    // The price Buy would take at `index`: a unit's price, the next level's price, or -1 when
    // there is nothing to buy there.
    static std::int32_t PriceAt(const BoostItemList& items, std::size_t index);

    // The selection action of a consumable's panel: CanEnable(item, false), then stores
    // `items`. False (nothing changes) when `index` holds no consumable.
    static bool Select(BoostItemList& items, std::size_t index);
    // The selection rule. A selected item with onlyTrue false is deselected. Otherwise it is
    // selected, and when more consumables are selected than the level of "BoostsTypeInGame"
    // allows, the first selected one in catalogue order other than `item` is deselected (one at
    // most): at most max(1, that level) stay selected.
    static void CanEnable(BoostItemList& items, BuyableBoostItem& item, bool onlyTrue);

    // How many consumables may be selected at once: max(1, level of "BoostsTypeInGame").
    static int KindsAllowed(const BoostItemList& items);
};

}  // namespace game
