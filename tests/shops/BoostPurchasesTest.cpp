// Buying, upgrading and selecting boosts: the money checks, what is stored, and the selection
// rule that keeps at most as many kinds selected as "BoostsTypeInGame" allows.

#include <gtest/gtest.h>

#include "core/PrefKeys.h"
#include "platform/storage/KilledChild.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/TempDir.h"
#include "shops/BoostPurchases.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "shops/ShopScreen.h"

namespace game {
namespace {

using engine::Prefs;
using R = BoostPurchases::Result;

// Drives BoostPurchases on small hand-built lists, with no scene and no authored catalogue.
// Consumable and Levelled make the entries, Items lays them out in a fixed order, and the tests
// address each entry by its position there. A purchase touches the list, the caller's balance and
// the stored preferences, so the tests look at these as well as at the returned result.
std::shared_ptr<BuyableBoostItem> Consumable(const char* name, int price) {
    auto c = std::make_shared<BuyableBoostItem>();
    c->uniqName = name;
    c->price = price;
    return c;
}

// prices[i] is the cost of going from level i to i + 1, so level 0 means nothing bought and
// prices.size() is the highest level.
std::shared_ptr<BoostWithLevels> Levelled(const char* name, std::vector<int> prices, int level) {
    auto l = std::make_shared<BoostWithLevels>();
    l->uniqName = name;
    for (int p : prices)
        l->boostLevels.push_back({p});
    l->currentLevel = level;
    return l;
}

// Consumables at positions 0, 2, 3 and 4; "BoostsTypeInGame" at 1.
BoostItemList Items(int kinds) {
    // With a levelled entry at 1, a position in the list differs from a count of the consumables
    // alone.
    return {Consumable("Bomb", 150), Levelled("BoostsTypeInGame", {10, 20, 30}, kinds),
            Consumable("Phantom", 5), Consumable("Magnet", 80), Consumable("Extra", 1)};
}

// A position past the end or an entry of another class throws, which fails the test at once. The
// entry must not be null.
BuyableBoostItem& C(const BoostItemList& items, size_t i) {
    return dynamic_cast<BuyableBoostItem&>(*items.at(i));
}

TEST(BoostPurchasesTest, TheWholePartOfTheBalanceMustPay) {
    EXPECT_FALSE(ShopScreen::CanPay(149.9f, 150));
    EXPECT_TRUE(ShopScreen::CanPay(150.0f, 150));
    EXPECT_TRUE(ShopScreen::CanPay(0.0f, 0));
    EXPECT_FALSE(ShopScreen::CanPay(-0.5f, 1));
    EXPECT_FALSE(ShopScreen::CanPay(std::numeric_limits<float>::quiet_NaN(), 0));
    EXPECT_TRUE(ShopScreen::CanPay(3.0e38f, 2147483647));
    // The price is not rounded to a float: one short of a price above 2^24 does not pay it.
    EXPECT_FALSE(ShopScreen::CanPay(16777216.0f, 16777217));

    BoostItemList items = Items(2);
    float money = 149.9f;
    EXPECT_EQ(BoostPurchases::Buy(items, 0, money), R::NotEnoughMoney);
    EXPECT_FLOAT_EQ(money, 149.9f);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::BoostsSave));
    money = 150.0f;
    EXPECT_EQ(BoostPurchases::Buy(items, 0, money), R::Bought);
    EXPECT_FLOAT_EQ(money, 0.0f);
    EXPECT_FLOAT_EQ(PrefKeys::Money.Get(), 0.0f);
    EXPECT_EQ(C(items, 0).count, 1);
    EXPECT_TRUE(C(items, 0).isSelected);
    // Stored at once, as the document of the whole list.
    BoostItemList fresh = Items(2);
    BoostsDocument::LoadInto(fresh);
    EXPECT_EQ(C(fresh, 0).count, 1);
    EXPECT_TRUE(C(fresh, 0).isSelected);
}

TEST(BoostPurchasesTest, LevelsAreBoughtInOrderUpToTheHighest) {
    BoostItemList items = Items(1);
    float money = 100.0f;
    // At level 1 the next price is prices[1], 20. The two upgrades cost 20 and 30, which takes 100
    // down to 50 and the level to 3.
    EXPECT_EQ(BoostPurchases::PriceAt(items, 1), 20);
    EXPECT_EQ(BoostPurchases::Buy(items, 1, money), R::Upgraded);
    EXPECT_EQ(BoostPurchases::Buy(items, 1, money), R::Upgraded);
    EXPECT_FLOAT_EQ(money, 50.0f);
    EXPECT_EQ(BoostPurchases::Buy(items, 1, money), R::MaxLevel);
    EXPECT_EQ(dynamic_cast<BoostWithLevels&>(*items[1]).currentLevel, 3);
    EXPECT_FLOAT_EQ(money, 50.0f);
    // A boost with no levels at all is at its highest.
    BoostItemList none = {Levelled("MagnetUpdate", {}, 0)};
    // Level 0 already equals the number of levels, so there is no next price to pay.
    EXPECT_EQ(BoostPurchases::Buy(none, 0, money), R::MaxLevel);
}

TEST(BoostPurchasesTest, RefusalsChangeNothing) {
    BoostItemList items = Items(1);
    // The balance of 1000 covers the price of 80, so the refusal can only come from this flag.
    items[3]->isEnabled = false;
    items.push_back(nullptr);
    float money = 1000.0f;
    EXPECT_EQ(BoostPurchases::Buy(items, 3, money), R::NotEnabled);
    // Position 5 holds the null entry and 99 lies past the end; both give the same result.
    EXPECT_EQ(BoostPurchases::Buy(items, 5, money), R::NoItem);
    EXPECT_EQ(BoostPurchases::Buy(items, 99, money), R::NoItem);
    EXPECT_FLOAT_EQ(money, 1000.0f);
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::Money));
    // A boost that is not offered can still be selected; a levelled one cannot.
    EXPECT_TRUE(BoostPurchases::Select(items, 3));
    EXPECT_TRUE(C(items, 3).isSelected);
    EXPECT_FALSE(BoostPurchases::Select(items, 1));
}

TEST(BoostPurchasesTest, SelectionGivesWayFirstInCatalogueOrder) {
    struct Case {
        const char* name;
        int kinds;                     // level of "BoostsTypeInGame"
        std::vector<size_t> selected;  // before
        size_t press;                  // Select at this position
        std::vector<size_t> after;
    } cases[] = {
        {"level 2, selecting a third drops the first", 2, {0, 2}, 3, {2, 3}},
        {"level 0 keeps the new one alone", 0, {2}, 0, {0}},
        {"level 1 likewise", 1, {3}, 2, {2}},
        {"selecting a selected one deselects it", 2, {0, 2}, 2, {0}},
        {"room left: nothing gives way", 3, {0}, 4, {0, 4}},
    };
    // In the first case 0, 2 and 3 would be selected with two allowed, so the scan from the front
    // drops 0. In the second, level 0 still allows one kind, and the pressed 0 stays although it
    // comes before 2: the scan passes over the entry just pressed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoostItemList items = Items(c.kinds);
        // The flags are set directly, so the starting selection does not pass through the rule
        // under test.
        for (size_t i : c.selected)
            C(items, i).isSelected = true;
        // True is expected for a press that deselects as well: it says that the entry can be
        // selected, not that it now is.
        EXPECT_TRUE(BoostPurchases::Select(items, c.press));
        std::vector<size_t> after;
        for (size_t i = 0; i < items.size(); ++i)
            if (auto* b = dynamic_cast<BuyableBoostItem*>(items[i].get()); b && b->isSelected)
                after.push_back(i);
        EXPECT_EQ(after, c.after);
    }
    // Buying never deselects the bought one.
    BoostItemList items = Items(1);
    C(items, 0).isSelected = true;
    float money = 500.0f;
    // Select would switch a selected entry off; Buy has to leave it on.
    EXPECT_EQ(BoostPurchases::Buy(items, 0, money), R::Bought);
    EXPECT_TRUE(C(items, 0).isSelected);
    // Buying the magnet selects it as well, which makes two kinds where one is allowed, so the
    // bomb gives way.
    EXPECT_EQ(BoostPurchases::Buy(items, 3, money), R::Bought);
    EXPECT_TRUE(C(items, 3).isSelected);
    EXPECT_FALSE(C(items, 0).isSelected);
    EXPECT_EQ(BoostPurchases::KindsAllowed(items), 1);
}

// A purchase is the boost and its price together: a player killed at any moment of a run of
// purchases finds the balance and the boosts owned agreeing, never a boost bought for nothing
// (nor money gone without the boost). Each round kills the buyer at another moment.
TEST(BoostPurchasesTest, AKillAtAnyMomentKeepsTheBoostAndItsPriceTogether) {
    constexpr float kStart = 100000.0f;
    constexpr int kPrice = 5;  // "Phantom", position 2
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        TempDir dir;
        // Some purchases in, then the kill lands wherever the buyer is.
        const long bought = KillWhileItWorks(
            [&](const std::function<void(long)>& report) {
                if (!Prefs::OpenDataDir(dir.path()))
                    _exit(2);
                Prefs::SetFloat(PrefKeys::Money, kStart);
                BoostItemList items = Items(1);
                float money = kStart;
                for (long n = 1;; ++n) {
                    if (BoostPurchases::Buy(items, 2, money) != R::Bought)
                        _exit(3);
                    report(n);
                }
            },
            20 + round * 7, std::chrono::microseconds(round * 37));
        ASSERT_GE(bought, 20);

        ASSERT_TRUE(Prefs::OpenDataDir(dir.path()));
        BoostItemList stored = Items(1);
        ASSERT_TRUE(BoostsDocument::LoadInto(stored));
        const int count = C(stored, 2).count;
        EXPECT_GE(count, bought);
        EXPECT_EQ(PrefKeys::Money.Get() + static_cast<float>(count * kPrice), kStart)
            << count << " bought";
        Prefs::SetStore(nullptr);
    }
}

}  // namespace
}  // namespace game
