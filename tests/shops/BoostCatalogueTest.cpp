// The authored boost catalogue: the shipped file loads and holds what the game relies on, and a
// bad file is refused with the file, the entry and the reason.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/engine/Resources.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostWithLevelsSO.h"
#include "shops/BuyableBoostItem.h"
#include "shops/BuyableBoostItemSO.h"

namespace game {
namespace {

using Names = BoostNameConstants;

// Positions matter here as well as names: the bomb is expected at 0 and the magnet at 3, so
// reordering the shipped file fails this test.
TEST(BoostCatalogueTest, ShippedCatalogueHoldsWhatTheGameLooksUp) {
    std::string error;
    ASSERT_TRUE(BoostCatalogue::Load(&error)) << error;
    const BoostAssetList& assets = BoostCatalogue::Assets();
    const BoostItemList items = BoostCatalogue::MakeWorkingCopy(assets);
    // Guards the direct access to position 3 below.
    ASSERT_GE(items.size(), 4u);
    // The cast checks the kind, since an entry with the right name but made as a levelled boost
    // would come out as null.
    ASSERT_TRUE(dynamic_cast<BuyableBoostItem*>(items[0].get()));
    EXPECT_EQ(items[0]->uniqName, Names::Bomb);
    ASSERT_TRUE(dynamic_cast<BuyableBoostItem*>(items[3].get()));
    EXPECT_EQ(items[3]->uniqName, Names::Magnet);
    // Collects the names that really are levelled boosts, so the lookup below checks name and kind
    // in one step.
    std::set<std::string> levelled;
    for (const auto& item : items)
        if (auto* l = dynamic_cast<BoostWithLevels*>(item.get())) {
            levelled.insert(l->uniqName);
            // A new player's bomb blasts and magnet lifts something, and a bought consumable can
            // be used at once.
            EXPECT_LE(l->currentLevel, l->MaxLevel()) << l->uniqName;
        }
    // A name that is present but authored as a consumable fails here too.
    for (const char* name : {Names::BombUpdater, Names::BoostCountInGame, Names::BoostsTypeInGame,
                             Names::MagnetUpdate, Names::MoneyMultiplier})
        EXPECT_TRUE(levelled.count(name)) << name;
    // BoostsTypeInGame and MoneyMultiplier are left out of this list, so this test lets them start
    // at level 0.
    for (const char* name : {Names::BombUpdater, Names::BoostCountInGame, Names::MagnetUpdate})
        for (const auto& item : items) {
            if (item->uniqName == name) {
                EXPECT_GE(static_cast<BoostWithLevels&>(*item).currentLevel, 1) << name;
            }
        }
    // Ties the authored data to the play screen's fixed number of boost buttons: adding levels in
    // the file can break this without a code change.
    EXPECT_LE(BoostCatalogue::SlotCount(assets), BoostCatalogue::kMaxSlots);
}

// The assets are shared by later copies, so progress written into a working copy must not reach
// them.
TEST(BoostCatalogueTest, WorkingCopyIsACloneNotTheAsset) {
    auto asset = std::make_shared<BoostWithLevelsSO>();
    asset->boostWithLevels.uniqName = Names::BombUpdater;
    asset->boostWithLevels.boostLevels = {{10}, {20}};
    // A null asset stays as a null item instead of being skipped, which keeps positions in the
    // copy equal to positions in the catalogue.
    BoostItemList items = BoostCatalogue::MakeWorkingCopy({asset, nullptr});
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1], nullptr);
    auto& copy = dynamic_cast<BoostWithLevels&>(*items[0]);
    // Changes a plain field and also an element inside the level list, so a copy that shared the
    // list would be caught: the asset must still say level 0 and price 10.
    copy.currentLevel = 2;
    copy.boostLevels[0].price = 99;
    EXPECT_EQ(asset->boostWithLevels.currentLevel, 0);
    EXPECT_EQ(asset->boostWithLevels.boostLevels[0].price, 10);
}

// A valid file with one boost entry replaced.
std::string With(size_t position, const std::string& entry) {
    // Seven valid entries at positions 0 to 6, which the error cases below refer to by index.
    std::vector<std::string> e = {
        R"({"uniqName":"Bomb","kind":"consumable","icon":"Bomb","price":50})",
        R"({"uniqName":"BombUpdate","kind":"levelled","icon":"Bomb","levels":[0,300]})",
        R"({"uniqName":"BoostCountInGame","kind":"levelled","icon":"Plus","levels":[1]})",
        R"({"uniqName":"Magnet","kind":"consumable","icon":"Magnet","price":80})",
        R"({"uniqName":"MagnetUpdate","kind":"levelled","icon":"Magnet","levels":[]})",
        R"({"uniqName":"BoostsTypeInGame","kind":"levelled","icon":"Layers","levels":[5,6]})",
        R"({"uniqName":"MoneyMultiplier","kind":"levelled","icon":"Multiplier","levels":[1],
            "divider":0.1,"offsetValue":1,"symbolBeforNumber":"x"})",
    };
    // A position below 7 replaces that entry, and an empty entry there removes it. A position from
    // 7 on appends the entry, or leaves the list alone when it is empty: With(99, "") is the valid
    // file unchanged.
    if (position < e.size())
        e[position] = entry;
    else if (!entry.empty())
        e.push_back(entry);
    std::string list;
    // The comma depends on what has been written so far, not on the index, so removing the first
    // entry leaves no stray comma.
    for (const std::string& s : e)
        if (!s.empty())
            list += (list.empty() ? "" : ",") + s;
    return "{\"boosts\":[" + list + "]}";
}

TEST(BoostCatalogueTest, ValidFileReadsEveryField) {
    BoostAssetList assets;
    std::string error;
    ASSERT_TRUE(BoostCatalogue::Parse(With(99, ""), "data/boosts.json", assets, &error)) << error;
    ASSERT_EQ(assets.size(), 7u);
    // Assets keep the order of the file, so 6 is MoneyMultiplier and 3 is Magnet. The reference
    // cast throws if the kind is wrong.
    const auto& money = dynamic_cast<const BoostWithLevelsSO&>(*assets[6]).boostWithLevels;
    EXPECT_FLOAT_EQ(money.divider, 0.1f);
    EXPECT_FLOAT_EQ(money.offsetValue, 1.0f);
    EXPECT_EQ(money.symbolBeforNumber, "x");
    // The highest level is the number of prices: one price, highest level 1.
    EXPECT_EQ(money.MaxLevel(), 1);
    EXPECT_EQ(dynamic_cast<const BuyableBoostItemSO&>(*assets[3]).boostItem.price, 80);
    EXPECT_EQ(assets[3]->icon, "Magnet");
    // BoostsTypeInGame has two levels here, priced 5 and 6; the result is 2, so the prices do not
    // enter into it.
    EXPECT_EQ(BoostCatalogue::SlotCount(assets), 2);
}

// Each case breaks one thing. With(4, "") removes MagnetUpdate, and With(7, ...) adds an eighth
// entry, hence boosts[7] in its message.
TEST(BoostCatalogueTest, BadFilesAreRefusedWithFileEntryAndReason) {
    struct Case {
        std::string text;
        // A part of the expected error, not all of it. The 1e10 case stops after the equals sign,
        // so the way the number is printed is not fixed by this test.
        std::string message;
    } cases[] = {
        {"{", "data/boosts.json: not valid JSON"},
        {"[]", "must hold one JSON object"},
        {"{\"boosts\":[]}", "boosts = [], must be a list"},
        {With(4, ""), "the levelled boost \"MagnetUpdate\" is missing"},
        {With(1, R"({"uniqName":"Bomb","kind":"consumable","icon":"Bomb","price":5})"),
         "boosts[1].uniqName: \"Bomb\" is in the catalogue twice"},
        {With(7, R"({"uniqName":"Rocket","kind":"consumable","icon":"Bomb","price":5})"),
         "boosts[7].uniqName = \"Rocket\", not a boost the game knows"},
        {With(1, R"({"uniqName":"BombUpdate","kind":"consumable","icon":"Bomb","price":5})"),
         "boosts[1].kind = \"consumable\", \"BombUpdate\" is a levelled boost"},
        {With(0, R"({"uniqName":"Bomb","kind":"consumable","icon":"Bomb","price":-5})"),
         "boosts[0].price = -5, must be a whole number from 1"},
        {With(0, R"({"uniqName":"Bomb","kind":"consumable","icon":"Bomb"})"),
         "boosts[0].price: missing"},
        {With(0, R"({"uniqName":"Bomb","kind":"consumable","icon":"Sparkle","price":5})"),
         "boosts[0].icon = \"Sparkle\", must name one of the game's icons"},
        {With(1, R"({"uniqName":"BombUpdate","kind":"levelled","icon":"Bomb","levels":[1e10]})"),
         "boosts[1].levels[0] = "},
        {With(1, R"({"uniqName":"BombUpdate","kind":"levelled","icon":"Bomb","levels":[1],
                     "currentLevel":2})"),
         "boosts[1].currentLevel = 2, must be a whole number from 0 to 1"},
        {With(5, R"({"uniqName":"BoostsTypeInGame","kind":"levelled","icon":"Layers",
                     "levels":[1,1,1,1,1]})"),
         "5 levels, but the play screen has room for 4 boost buttons"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh list and error for each case, so nothing from the previous one can satisfy the
        // checks.
        BoostAssetList assets;
        std::string error;
        EXPECT_FALSE(BoostCatalogue::Parse(c.text, "data/boosts.json", assets, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // A refused file must not leave a partly filled list, even when valid entries stand before
        // the bad one.
        EXPECT_TRUE(assets.empty());
    }
}

}  // namespace
}  // namespace game
