// The player's stored boost document ("BoostsSave") merged into a working copy of the catalogue:
// whatever the text, every boost keeps its name, price and levels, counts and levels stay in
// range, and the merged copy stores and reads back unchanged.

#include "FuzzTarget.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"

namespace {

game::BoostItemList Catalogue() {
    auto consumable = [](const char* name, int price) {
        auto c = std::make_shared<game::BuyableBoostItem>();
        c->uniqName = name;
        c->price = price;
        return c;
    };
    auto levelled = [](const char* name, int levels, int start) {
        auto l = std::make_shared<game::BoostWithLevels>();
        l->uniqName = name;
        l->boostLevels.assign(static_cast<size_t>(levels), {100});
        l->currentLevel = start;
        return l;
    };
    return {consumable("Bomb", 50),
            levelled("BombUpdate", 2, 1),
            levelled("BoostCountInGame", 3, 1),
            consumable("Magnet", 80),
            levelled("MagnetUpdate", 3, 1),
            levelled("BoostsTypeInGame", 2, 1),
            levelled("MoneyMultiplier", 4, 0)};
}

}  // namespace

CUBEWELL_FUZZ_TARGET(BoostsSave) {
    game::BoostItemList items = Catalogue();
    const game::BoostItemList assets = Catalogue();
    std::vector<std::string> problems;
    const bool readable = game::BoostsDocument::Merge(items, data, problems);
    FUZZ_CHECK(readable || !problems.empty());
    FUZZ_CHECK(items.size() == assets.size());
    for (size_t i = 0; i < items.size(); ++i) {
        FUZZ_CHECK(items[i] && items[i]->uniqName == assets[i]->uniqName);
        if (const auto* c = dynamic_cast<const game::BuyableBoostItem*>(items[i].get())) {
            FUZZ_CHECK(c->count >= 0);
            FUZZ_CHECK(c->price == dynamic_cast<const game::BuyableBoostItem&>(*assets[i]).price);
        } else {
            const auto& l = dynamic_cast<const game::BoostWithLevels&>(*items[i]);
            const auto& a = dynamic_cast<const game::BoostWithLevels&>(*assets[i]);
            FUZZ_CHECK(l.currentLevel >= a.currentLevel && l.currentLevel <= l.MaxLevel());
            FUZZ_CHECK(l.boostLevels.size() == a.boostLevels.size());
        }
    }
    // What is stored from the merged copy reads back as it is.
    const std::string text = game::BoostsDocument::Write(items);
    game::BoostItemList again = Catalogue();
    std::vector<std::string> none;
    FUZZ_CHECK(game::BoostsDocument::Merge(again, text, none) && none.empty());
    FUZZ_CHECK(game::BoostsDocument::Write(again) == text);
}
