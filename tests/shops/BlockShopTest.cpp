// The block-skin shop against the authored skin sets (Classic, owned from the start, then Stone
// for 300, Neon 600, Candy 900, Ice 1200), and its flag list "BuyBlocks".

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/BlockSettings.h"
#include "lang/AutoLang.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shops/ShopBlockContr.h"
#include "shops/ShopFixture.h"
#include "shops/ShopScreen.h"

namespace game {
namespace {

using engine::Prefs;

// The list is comma-separated words without spaces, and a flag's place in it is the index of its
// set. The reader is stricter than it looks, so a stored list must be written exactly as
// GetStringFArrayBool writes it.
TEST(BuyBlocksFlags, WriteAndReadTheFlagList) {
    struct Case {
        std::vector<bool> flags;
        std::string text;
    };
    for (const Case& c :
         {Case{{true, false, false}, "True,False,False"}, Case{{}, ""}, Case{{false}, "False"}})
        EXPECT_EQ(ShopBlockContr::GetStringFArrayBool(c.flags), c.text);
    struct Read {
        std::string text;
        std::vector<bool> flags;
    };
    // Matching is exact: "true" and " True" both read as false. A comma always starts another
    // field, so "True,,True," gives four flags, the second and the last false because nothing
    // stands there.
    for (const Read& r : {Read{"True,False,True", {true, false, true}}, Read{"", {false}},
                          Read{"true,True", {false, true}},
                          Read{"True,,True,", {true, false, true, false}}, Read{" True", {false}}})
        EXPECT_EQ(ShopBlockContr::GetArrayBoolFString(r.text), r.flags) << "'" << r.text << "'";
}

TEST(SkinTitles, EverySkinSetHasItsTitleInBothLanguages) {
    std::string error;
    // Loads the authored data unless an earlier test in the same process already did, so the test
    // also passes when run alone.
    ASSERT_TRUE(AuthoredData::loaded() || LoadAuthoredData(&error)) << error;
    for (auto language : {AutoLang::GameLanguage::English, AutoLang::GameLanguage::Russian}) {
        // Stops here on failure, since the lookups below would otherwise check the wrong language.
        ASSERT_TRUE(AutoLang::Initialize(language));
        for (const SkinSetData& set : AuthoredData::Skins().sets)
            EXPECT_NE(AutoLang::getText("Skins", set.name), AutoLang::kNotTranslated)
                << set.name << " in " << AutoLang::currentLangCode();
    }
}

// Tests set Prefs first and then call OpenShop, because the shop takes its flags and balance from
// there when it opens. The helpers below read the live shop and must not be called before it.
class BlockShopTest : public ShopFixture {
  protected:
    // May be called again within a test to see how changed Prefs are read; the pointer is then
    // looked up afresh in the new scene.
    ShopBlockContr* OpenShop() {
        Open("BlockShop");
        shop = Find<ShopBlockContr>();
        EXPECT_NE(shop, nullptr);
        Frames(40);  // the chest opens
        return shop;
    }
    // A swipe's swap: the chest closes, the model is swapped, the chest opens again.
    void Swap(bool next) {
        next ? shop->MoveToNext() : shop->MoveToPrevious();
        // Long enough for closing, changing the model and opening again. A swap asked for while
        // the chest is still closing is ignored, so consecutive swaps need this wait.
        Frames(60);
        ASSERT_TRUE(shop->chestAnim->GetBool("IsOpen"));
    }
    // Reads the shop's own copy of the sets, where purchases are marked, not the authored
    // blockSettingsSO.
    bool Bought(int set) const {
        return shop->blockSettings->blockSets[static_cast<size_t>(set)]->isPurchased;
    }
    std::string ButtonText() const { return shop->BuyBtnText->text(); }
    // The button looks as if the balance pays what it offers.
    bool LooksAffordable() const {
        // Despite its name, plain is true when the balance falls short. The button image and its
        // text signal that separately, so both are compared and must agree; converting to vec3
        // leaves alpha out.
        const bool plain = glm::vec3(shop->BuyBtnIm->color) == glm::vec3(shop->shortColor);
        const bool red = glm::vec3(shop->BuyBtnText->color) == glm::vec3(ShopScreen::kShortColor);
        EXPECT_EQ(plain, red);
        return !plain;
    }
    static std::string Text(const char* id) { return AutoLang::getText("PlanetShop", id); }

    ShopBlockContr* shop = nullptr;
};

TEST_F(BlockShopTest, FirstStartShowsTheSetInUseWithTheAuthoredPurchases) {
    OpenShop();
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CurrentBlocks), 0);
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::Money), 0.0f);
    // Opening the shop does not write the flag list; a purchase does.
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::BuyBlocks));
    EXPECT_EQ(shop->SelectBlockNum, 0);
    EXPECT_EQ(ButtonText(), Text("Selected"));
    EXPECT_TRUE(Bought(0));
    EXPECT_FALSE(Bought(1));
    EXPECT_EQ(shop->blockParent->childCount(), 1);
    // The authored sets are never marked.
    EXPECT_FALSE(shop->blockSettingsSO->blockSets[1]->isPurchased);
}

// A stored flag overrides the authored value in both directions: "False,True" takes away Classic,
// which is authored as owned, and grants Stone.
TEST_F(BlockShopTest, StoredFlagsShorterThanTheSetsOrInTheWrongCase) {
    Prefs::SetString(PrefKeys::BuyBlocks, "False,True");
    OpenShop();
    EXPECT_FALSE(Bought(0));
    EXPECT_TRUE(Bought(1));
    EXPECT_FALSE(Bought(2));  // no flag: the authored value
    Prefs::SetString(PrefKeys::BuyBlocks, "true,True,True,True,True,True,True");
    OpenShop();
    EXPECT_FALSE(Bought(0));
    EXPECT_TRUE(Bought(4));  // the flags beyond the last set are ignored
}

TEST_F(BlockShopTest, BuyWithTheExactPriceThenChooseTheSet) {
    // Stone is marked as owned, so two swaps from Classic reach Neon with exactly its price of 600
    // in the balance.
    Prefs::SetString(PrefKeys::BuyBlocks, "True,True");
    Prefs::SetFloat(PrefKeys::Money, 600.0f);
    OpenShop();
    Swap(true);
    Swap(true);
    ASSERT_EQ(shop->SelectBlockNum, 2);
    EXPECT_EQ(ButtonText(), Text("Buy") + " 600");
    EXPECT_TRUE(LooksAffordable());
    Tap("BuyBtn");
    EXPECT_EQ(LastSound(), Number(SoundEffect::Buy));
    EXPECT_EQ(StoredMoney(), 0.0f);
    // Two flags were stored before, but the purchase writes one for each of the five sets.
    EXPECT_EQ(Prefs::GetString(PrefKeys::BuyBlocks), "True,True,True,False,False");
    EXPECT_EQ(ButtonText(), Text("Set"));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CurrentBlocks), 0);  // bought is not chosen
    Tap("BuyBtn");
    EXPECT_EQ(LastSound(), Number(SoundEffect::Press));
    EXPECT_EQ(Prefs::GetInt(PrefKeys::CurrentBlocks), 2);
    EXPECT_EQ(ButtonText(), Text("Selected"));
    // The stored balance is already 0 after the tap, while the money label gets these frames to
    // arrive there.
    Frames(300);
    EXPECT_EQ(shop->TextMoney->text(), "0");
}

// Stone costs 300, so 299.5 is just short. Infinity must not count as enough, and NaN must not
// slip through a comparison.
TEST_F(BlockShopTest, TooLittleMoneyOrABrokenBalanceBuysNothing) {
    for (float money : {299.5f, -1000.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(money);
        // Each round starts without keys from the one before, which the HasKey check below relies
        // on.
        Prefs::DeleteAll();
        Prefs::SetFloat(PrefKeys::Money, money);
        OpenShop();
        Swap(true);
        EXPECT_FALSE(LooksAffordable()) << "before any tap";
        // Drops the sounds of opening and swapping, so that the last one can come only from the
        // press.
        sounds.clear();
        shop->BuyBtn();
        EXPECT_EQ(LastSound(), Number(SoundEffect::NoMoney));
        EXPECT_FALSE(Bought(1));
        EXPECT_FALSE(Prefs::HasKey(PrefKeys::BuyBlocks));
        // A finite positive balance is kept as it is, here 299.5; the other three values are taken
        // as 0.
        EXPECT_EQ(shop->TargetMoney, std::isfinite(money) && money > 0 ? money : 0.0f);
    }
}

TEST_F(BlockShopTest, SwapsWrapAroundAndASwipeWhileClosingIsIgnored) {
    OpenShop();
    // Going back from index 0 wraps to the last set, index 4 of five, and going on from there
    // returns to 0.
    Swap(false);
    EXPECT_EQ(shop->SelectBlockNum, shop->setCount() - 1);
    Swap(true);
    EXPECT_EQ(shop->SelectBlockNum, 0);
    // The selected index changes as soon as the swipe is taken, while the model follows once the
    // chest has closed. The checks below look at the moment in between.
    Swipe(true);
    EXPECT_EQ(shop->SelectBlockNum, 1);
    EXPECT_FALSE(shop->chestAnim->GetBool("IsOpen"));
    shop->MoveToNext();  // the chest is closing
    EXPECT_EQ(shop->SelectBlockNum, 1);
    // Both the stored balance and the shop's own are raised, so lack of money cannot be the reason
    // for the refusal.
    Prefs::SetFloat(PrefKeys::Money, 5000.0f);
    shop->TargetMoney = 5000.0f;
    shop->BuyBtn();  // the button belongs to the set going away: nothing is bought
    EXPECT_FALSE(Bought(1));
    Frames(60);
    // Still 1 after the swap has finished: the ignored call was dropped, not queued.
    EXPECT_EQ(shop->SelectBlockNum, 1);
    EXPECT_EQ(shop->blockParent->childCount(), 1);  // the old model is gone
    EXPECT_EQ(shop->NameBlock->text(), ShopBlockContr::SetTitle("Stone"));
}

TEST_F(BlockShopTest, EveryWayOut) {
    // The stored level name is the destination expected from BackButton and from the row without a
    // button; PlanetShopBtn leads to its own scene whatever is stored.
    Prefs::SetString(PrefKeys::LastLoadedLevel, "TrappistH");
    // The skin shop leaves without a sound.
    using enum WayOut::Sound;
    ExpectWaysOut([this] { OpenShop(); }, {{"PlanetShopBtn", "PlanetShop", 1, Silent},
                                           {"BackButton", "TrappistH", 90, Silent},
                                           {nullptr, "TrappistH", 2, Silent}});
}

}  // namespace
}  // namespace game
