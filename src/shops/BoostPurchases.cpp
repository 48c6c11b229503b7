/*
 * Applies purchases and selections to a list of boosts and stores the outcome. Buy makes its
 * refusals first, each returning before anything is touched, then changes the boost, lowers the
 * balance and commits both together. Select involves no money and stores the list alone. Both
 * leave the limit on selected consumables to CanEnable, which changes the list in memory and
 * stores nothing itself.
 */
#include "shops/BoostPurchases.h"

#include <algorithm>
#include <limits>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "shops/ShopScreen.h"

namespace game {

std::int32_t BoostPurchases::PriceAt(const BoostItemList& items, std::size_t index) {
    BoostItem* item = index < items.size() ? items[index].get() : nullptr;
    if (const auto* c = dynamic_cast<const BuyableBoostItem*>(item))
        return c->price;
    if (const auto* l = dynamic_cast<const BoostWithLevels*>(item))
        return l->NextLevelPrice().value_or(-1);
    return -1;
}

BoostPurchases::Result BoostPurchases::Buy(BoostItemList& items, std::size_t index, float& money) {
    BoostItem* item = index < items.size() ? items[index].get() : nullptr;
    if (!item || (!dynamic_cast<BuyableBoostItem*>(item) && !dynamic_cast<BoostWithLevels*>(item)))
        return Result::NoItem;
    if (!item->isEnabled)
        return Result::NotEnabled;
    // Read before the level goes up, so a levelled boost is charged for the level being bought and
    // not for the one after it.
    const std::int32_t price = PriceAt(items, index);
    if (price < 0)
        return Result::MaxLevel;
    if (!ShopScreen::CanPay(money, price))
        return Result::NotEnoughMoney;
    Result result;
    if (auto* c = dynamic_cast<BuyableBoostItem*>(item)) {
        // With onlyTrue a boost already in play stays there; with false, buying a second unit
        // would deselect it.
        CanEnable(items, *c, true);
        // The count stops at the largest value it holds rather than wrapping to negative.
        if (c->count < std::numeric_limits<std::int32_t>::max())
            c->count += 1;
        result = Result::Bought;
    } else {
        // The class check at the top lets only two classes through, so what is not a consumable
        // here is a levelled boost.
        auto* l = static_cast<BoostWithLevels*>(item);
        l->currentLevel += 1;
        result = Result::Upgraded;
    }
    // The boost and what it cost are one transaction: both are stored, or neither.
    money -= static_cast<float>(price);
    engine::Prefs::Commit(
        {{PrefKeys::BoostsSave, BoostsDocument::Write(items)}, {PrefKeys::Money, money}});
    engine::Log::Info("Boost bought: {} for {}, balance {}", item->uniqName, price, money);
    return result;
}

bool BoostPurchases::Select(BoostItemList& items, std::size_t index) {
    auto* c = index < items.size() ? dynamic_cast<BuyableBoostItem*>(items[index].get()) : nullptr;
    if (!c)
        return false;
    CanEnable(items, *c, false);
    BoostsDocument::SaveBoosts(items);
    return true;
}

int BoostPurchases::KindsAllowed(const BoostItemList& items) {
    const auto* kinds =
        BoostsDocument::Get<BoostWithLevels>(items, BoostNameConstants::BoostsTypeInGame);
    return std::max(1, kinds ? kinds->currentLevel : 0);
}

void BoostPurchases::CanEnable(BoostItemList& items, BuyableBoostItem& item, bool onlyTrue) {
    if (item.isSelected && !onlyTrue) {
        item.isSelected = false;
        return;
    }
    item.isSelected = true;
    int selected = 0;
    for (const auto& other : items)
        if (const auto* c = dynamic_cast<const BuyableBoostItem*>(other.get()); c && c->isSelected)
            ++selected;
    const auto* kinds =
        BoostsDocument::Get<BoostWithLevels>(items, BoostNameConstants::BoostsTypeInGame);
    // With level 2 and A and B selected, selecting C makes 3, so the loop below drops A and leaves
    // B and C. At level 0 a lone selection also gets past this test, but the loop finds no other
    // boost to drop, so one can stay selected.
    if (selected <= (kinds ? kinds->currentLevel : 0))
        return;
    for (const auto& other : items)
        if (auto* c = dynamic_cast<BuyableBoostItem*>(other.get());
            c && c != &item && c->isSelected) {
            c->isSelected = false;
            return;
        }
}

}  // namespace game
