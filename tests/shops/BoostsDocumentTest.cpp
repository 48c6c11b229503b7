// The stored boost document: its exact form, merging by position into a working copy, and
// damaged or edited documents that must never crash nor cost the player progress.

#include <gtest/gtest.h>

#include "persistence/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"

namespace game {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;

// Tests writing, reading and merging of the boost document on a five-entry list. Consumable and
// Levelled fill in asset values such as price and divider, while the tests change count,
// isSelected and currentLevel, the progress a document carries. Loading merges that progress into
// a newly built Catalogue, so each check can tell a stored value from one the list already had.
std::shared_ptr<BuyableBoostItem> Consumable(const char* name, int price) {
    auto c = std::make_shared<BuyableBoostItem>();
    c->uniqName = name;
    c->price = price;
    return c;
}

// Prices rise by 100 a level, so two levels cost 100 and 200. The start level also serves as the
// lowest level a merge may leave.
std::shared_ptr<BoostWithLevels> Levelled(const char* name, int levels, int start = 0) {
    auto l = std::make_shared<BoostWithLevels>();
    l->uniqName = name;
    for (int i = 0; i < levels; ++i)
        l->boostLevels.push_back({100 * (i + 1)});
    l->currentLevel = start;
    l->offsetValue = 1.0f;
    l->divider = 0.5f;
    l->symbolBeforNumber = "+";
    return l;
}

// A small catalogue in the shipped order.
BoostItemList Catalogue() {
    // The tests rely on these positions: consumables at 0 and 3, levelled boosts at 1, 2 and 4,
    // with 1 and 4 starting at level 1.
    return {Consumable("Bomb", 50), Levelled("BombUpdate", 2, 1), Levelled("BoostCountInGame", 3),
            Consumable("Magnet", 80), Levelled("MagnetUpdate", 3, 1)};
}

// Throws when the entry is of another class, so reading a value through it also proves that the
// merge kept the entry's class.
BuyableBoostItem& C(const BoostItemList& items, size_t i) {
    return dynamic_cast<BuyableBoostItem&>(*items.at(i));
}
BoostWithLevels& L(const BoostItemList& items, size_t i) {
    return dynamic_cast<BoostWithLevels&>(*items.at(i));
}

TEST(BoostsDocumentTest, WritesTheCompactTaggedForm) {
    BoostItemList items = Catalogue();
    C(items, 0).count = 3;
    C(items, 0).isSelected = true;
    L(items, 2).currentLevel = 2;
    // After the type tag the members stand in alphabetical order, and prices and levels are left
    // out. A null entry is still written, as a plain BoostItem, so the entries after it keep their
    // positions.
    EXPECT_EQ(
        BoostsDocument::Write({items[0], items[2], nullptr}),
        R"({"$type":"BoostItem[], Cubewell","$values":[)"
        R"({"$type":"BuyableBoostItem, Cubewell","count":3,"isSelected":true,"uniqName":"Bomb"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":2,"uniqName":"BoostCountInGame"},)"
        R"({"$type":"BoostItem, Cubewell","uniqName":""}]})");
}

TEST(BoostsDocumentTest, RoundTripKeepsProgressAndAssetValues) {
    BoostItemList items = Catalogue();
    C(items, 3).count = 7;
    C(items, 3).isSelected = true;
    L(items, 4).currentLevel = 3;
    ASSERT_TRUE(BoostsDocument::SaveBoosts(items));

    // Starts with no magnets and MagnetUpdate at level 1. The 7 and the 3 below must come from the
    // document, the price of 80 and the "+" from this list.
    BoostItemList fresh = Catalogue();
    LogCapture log;
    EXPECT_TRUE(BoostsDocument::LoadInto(fresh));
    EXPECT_EQ(log.Count(LogLevel::Warning, "BoostsSave"), 0);
    EXPECT_EQ(C(fresh, 3).count, 7);
    EXPECT_TRUE(C(fresh, 3).isSelected);
    EXPECT_EQ(C(fresh, 3).price, 80);
    EXPECT_EQ(L(fresh, 4).currentLevel, 3);
    EXPECT_EQ(L(fresh, 4).MaxLevel(), 3);
    EXPECT_EQ(L(fresh, 4).symbolBeforNumber, "+");

    // Read as stored: each entry of its class.
    std::vector<std::string> problems;
    // Read has no catalogue to lean on: it creates each entry from its type tag and fills in just
    // what the text holds.
    BoostItemList stored = BoostsDocument::Read(BoostsDocument::Write(items), problems);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(stored.size(), 5u);
    EXPECT_EQ(C(stored, 3).count, 7);
    EXPECT_EQ(C(stored, 3).price, 0);  // not stored: the class default
}

TEST(BoostsDocumentTest, NoDocumentMergesNothing) {
    BoostItemList items = Catalogue();
    // False means that nothing was stored, and the list keeps its start values.
    EXPECT_FALSE(BoostsDocument::LoadInto(items));
    EXPECT_EQ(L(items, 1).currentLevel, 1);
    EXPECT_TRUE(BoostsDocument::LoadBoosts().empty());
}

TEST(BoostsDocumentTest, MismatchesAndShortListsKeepAssetValues) {
    // Entry 2 is a consumable where the catalogue has a levelled boost; the list ends early.
    const char* text =
        R"({"$type":"BoostItem[], Cubewell","$values":[)"
        R"({"$type":"BuyableBoostItem, Cubewell","uniqName":"Bomb","count":2,"isSelected":true},)"
        R"({"$type":"BoostWithLevels, Cubewell","uniqName":"BombUpdate","currentLevel":2},)"
        R"({"$type":"BuyableBoostItem, Cubewell","uniqName":"BoostCountInGame","count":5}]})";
    BoostItemList items = Catalogue();
    std::vector<std::string> problems;
    // True although one entry does not fit: the entries that do are merged, and the misfit is
    // reported in problems.
    EXPECT_TRUE(BoostsDocument::Merge(items, text, problems));
    EXPECT_EQ(C(items, 0).count, 2);
    EXPECT_EQ(L(items, 1).currentLevel, 2);
    EXPECT_EQ(L(items, 2).currentLevel, 0);
    EXPECT_EQ(L(items, 2).uniqName, "BoostCountInGame");
    EXPECT_EQ(C(items, 3).count, 0);  // past the stored list
    EXPECT_EQ(L(items, 4).currentLevel, 1);
    // Ending after three of five entries is not reported as a problem; the class mismatch is. The
    // message counts entries from 0.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("entry 2"), std::string::npos) << problems[0];
}

TEST(BoostsDocumentTest, DamagedDocumentsKeepWhatCanBeRead) {
    // The untouched list has 0 bombs, radius level 1 and 0 magnets, so those numbers mean that
    // nothing was taken from the text. The readable flag is what Merge must return, not LoadInto.
    struct Case {
        const char* name;
        std::string text;
        int bombs;    // Bomb count after the merge
        int radius;   // BombUpdate level
        int magnets;  // Magnet count
        bool readable;
    } cases[] = {
        {"not JSON", "{\"$type\":\"BoostItem[], Cubewell\",\"$val", 0, 1, 0, false},
        {"not a document", "[1,2,3]", 0, 1, 0, false},
        {"unknown type tag",
         R"({"$values":[{"$type":"RocketItem, X","count":4,"uniqName":"Bomb"},)"
         R"({"$type":"BoostWithLevels, X","currentLevel":2,"uniqName":"BombUpdate"}]})",
         0, 2, 0, true},
        {"wrong-typed and out-of-range members",
         R"({"$values":[{"$type":"BuyableBoostItem, X","count":"4","isSelected":1,"uniqName":"Bomb"},)"
         R"({"$type":"BoostWithLevels, X","currentLevel":-3,"uniqName":"BombUpdate"},{},)"
         R"({"$type":"BuyableBoostItem, X","count":2.5e12,"uniqName":"Magnet"}]})",
         0, 1, 0, true},
        {"level below the one every player has",
         R"({"$values":[{},{"$type":"BoostWithLevels, X","currentLevel":0,"uniqName":"BombUpdate"}]})",
         0, 1, 0, true},
        {"level above the highest",
         R"({"$values":[{},{"$type":"BoostWithLevels, X","currentLevel":99,"uniqName":"BombUpdate"}]})",
         0, 2, 0, true},
        {"more items than the catalogue, reordered",
         R"({"$values":[{"$type":"BuyableBoostItem, X","count":1,"uniqName":"Magnet"},)"
         R"({"$type":"BoostWithLevels, X","currentLevel":2,"uniqName":"BombUpdate"},{},)"
         R"({"$type":"BuyableBoostItem, X","count":6,"uniqName":"Bomb"},{},)"
         R"({"$type":"BuyableBoostItem, X","count":9,"uniqName":"Phantom"},)"
         R"({"$type":"BuyableBoostItem, X","count":9,"uniqName":"Magnet"}]})",
         6, 2, 1, true},
    };
    // The text "4" is not read as a number, and 2.5e12 does not fit an int, so both counts stay 0.
    // Levels are held between start and highest: -3 and 0 give 1, 99 gives 2. In the reordered
    // list values follow the name: the bomb gets 6 from position 3, the magnet 1 from position 0,
    // and the second "Magnet" with 9 is ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs::SetString(PrefKeys::BoostsSave, c.text);
        BoostItemList items = Catalogue();
        LogCapture log;
        // True even for unreadable text: it tells that something was stored, not that it could be
        // used.
        EXPECT_TRUE(BoostsDocument::LoadInto(items));
        // One warning for each load, however many members are bad; the wrong-typed case has
        // several.
        EXPECT_EQ(log.Count(LogLevel::Warning, "BoostsSave"), 1);
        EXPECT_TRUE(log.Contains(c.text)) << "the stored text is kept in the log";
        EXPECT_EQ(C(items, 0).count, c.bombs);
        EXPECT_EQ(L(items, 1).currentLevel, c.radius);
        EXPECT_EQ(C(items, 3).count, c.magnets);
        // Names never move between positions; every asset value stays.
        const char* names[] = {"Bomb", "BombUpdate", "BoostCountInGame", "Magnet", "MagnetUpdate"};
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i]->uniqName, names[i]);
        EXPECT_EQ(C(items, 0).price, 50);
        // Merged again into a separate list, because items already holds the result and LoadInto
        // does not reveal whether the text was readable.
        std::vector<std::string> problems;
        BoostItemList scratch = Catalogue();
        EXPECT_EQ(BoostsDocument::Merge(scratch, c.text, problems), c.readable);
    }
    // A value of another type under the key.
    Prefs::SetInt(PrefKeys::BoostsSave, 5);
    BoostItemList items = Catalogue();
    // The integer counts as a stored value, yet there is no document in it, so the level stays at
    // its start.
    EXPECT_TRUE(BoostsDocument::LoadInto(items));
    EXPECT_EQ(L(items, 1).currentLevel, 1);
}

TEST(BoostsDocumentTest, LookupByNameIsExactAndFirst) {
    // The null entry in front must be passed over, and of the two bombs the first one wins.
    BoostItemList items = {nullptr, Consumable("Bomb", 1), Consumable("Bomb", 2)};
    EXPECT_EQ(BoostsDocument::GetBoostItemByName(items, "Bomb"), items[1].get());
    EXPECT_EQ(BoostsDocument::GetBoostItemByName(items, "bomb"), nullptr);
    EXPECT_EQ(BoostsDocument::GetBoostItemByName(items, "Magnet"), nullptr);
    // The name is found but the class differs, which gives null rather than an exception.
    EXPECT_EQ(BoostsDocument::Get<BoostWithLevels>(items, "Bomb"), nullptr);
}

TEST(BoostsDocumentTest, EffectiveValuesFollowTheLevel) {
    // The shown value is offsetValue + level * divider: 1 + 3 * 0.1 = 1.3, and 1.4 one level up.
    // The divider is multiplied, whatever its name suggests.
    auto money = Levelled("MoneyMultiplier", 4, 3);
    money->offsetValue = 1.0f;
    money->divider = 0.1f;
    EXPECT_FLOAT_EQ(money->ShownValue(money->currentLevel), 1.3f);
    EXPECT_FLOAT_EQ(money->ShownValue(money->currentLevel + 1), 1.4f);
    // At level 3 the next price is boostLevels[3], 100 * 4 = 400. At level 4, the highest, there
    // is no price at all rather than a price of 0.
    EXPECT_EQ(money->NextLevelPrice(), 400);
    money->currentLevel = 4;
    EXPECT_EQ(money->NextLevelPrice(), std::nullopt);
}

}  // namespace
}  // namespace game
