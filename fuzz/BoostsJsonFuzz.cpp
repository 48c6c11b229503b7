// The boost catalogue (data/boosts.json): the boosts in catalogue order, or a refusal that says
// why.

#include "FuzzTarget.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BuyableBoostItem.h"

CUBEWELL_FUZZ_TARGET(BoostsJson) {
    game::BoostAssetList assets;
    std::string error;
    if (!game::BoostCatalogue::Parse(std::string(data), "boosts.json", assets, &error)) {
        // A refusal must also leave the list empty, so a caller that ignores the result still
        // can't pick up half a catalogue.
        FUZZ_CHECK(error.starts_with("boosts.json: ") && assets.empty());
        return;
    }
    const game::BoostItemList items = game::BoostCatalogue::MakeWorkingCopy(assets);
    // This comes before the indexing below: FUZZ_CHECK aborts on failure, so a list too short for
    // items[3] never gets there.
    FUZZ_CHECK(items.size() >= 4);
    FUZZ_CHECK(items[0]->uniqName == game::BoostNameConstants::Bomb);
    FUZZ_CHECK(items[3]->uniqName == game::BoostNameConstants::Magnet);
    for (const auto& item : items) {
        // An item of neither kind fails the check. The upper bound is inclusive, so a boost
        // already at MaxLevel() passes.
        if (const auto* c = dynamic_cast<const game::BuyableBoostItem*>(item.get()))
            FUZZ_CHECK(c->price > 0);
        else if (const auto* l = dynamic_cast<const game::BoostWithLevels*>(item.get()))
            FUZZ_CHECK(l->currentLevel >= 0 && l->currentLevel <= l->MaxLevel());
        else
            FUZZ_CHECK(false);
    }
    FUZZ_CHECK(game::BoostCatalogue::SlotCount(assets) <= game::BoostCatalogue::kMaxSlots);
}
