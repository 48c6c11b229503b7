// The boost shop screen on the authored catalogue: Bomb (50), BombUpdate (levels 0 and 300,
// at level 1), BoostCountInGame, Magnet (80), MagnetUpdate, BoostsTypeInGame (level 1 of 2)
// and MoneyMultiplier (shown as x1 at level 0).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "lang/AutoLang.h"
#include "lang/NumberText.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostPanel.h"
#include "shops/BoostShopController.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"
#include "shops/BuyableBoostItem.h"
#include "shops/ShopFixture.h"
#include "ui/Tooltips.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using engine::Prefs;

// Each boost needs two entries in the "Boosts" table: its uniqName and the same name with "Desc"
// added. For example, Bomb is looked up as "Bomb" and "BombDesc".
TEST(BoostTexts, EveryBoostOfTheCatalogueHasItsNameAndDescriptionInBothLanguages) {
    ASSERT_TRUE(BoostCatalogue::EnsureLoaded());
    for (auto language : {AutoLang::GameLanguage::English, AutoLang::GameLanguage::Russian}) {
        ASSERT_TRUE(AutoLang::Initialize(language));
        for (const auto& asset : BoostCatalogue::Assets()) {
            const std::string name = asset->CloneItem()->uniqName;
            for (const std::string& id : {name, name + "Desc"})
                EXPECT_NE(AutoLang::getText("Boosts", id), AutoLang::kNotTranslated)
                    << id << " in " << AutoLang::currentLangCode();
        }
    }
}

// The helpers below read `shop`, so a test calls OpenShop before any of them. Panel and Item reach
// the live objects of the open screen, while Stored reads back what was saved; comparing the two
// shows whether a change was written.
class BoostShopTest : public ShopFixture {
  protected:
    // The base SetUp runs first because it installs a sink of its own, which keeps the numbers
    // only. The sink set here takes its place and keeps the volumes too.
    void SetUp() override {
        ShopFixture::SetUp();
        BoostCatalogue::EnsureLoaded();
        CoreAudio::SetSink([this](const CoreAudio::Request& r) {
            sounds.push_back(r.number);
            volumes.push_back(r.volume);
        });
    }
    // Loads the scene, finds its controller and runs two frames, the first of which runs the start
    // steps. Preferences meant to be seen at the opening must be set before this call. The check
    // is an EXPECT because ASSERT cannot be used in a function that returns a value.
    BoostShopController* OpenShop() {
        Open("BoostShop");
        shop = Find<BoostShopController>();
        EXPECT_NE(shop, nullptr);
        Frames(2);
        return shop;
    }
    // Searches by the item's uniqName, passing over panels without an item. The helpers
    // dereference the result unchecked, so the name must be one from the catalogue.
    BoostPanel* Panel(const char* name) {
        for (const auto& p : shop->boostsPanel)
            if (p->item && p->item->uniqName == name)
                return p.get();
        ADD_FAILURE() << "no panel " << name;
        return nullptr;
    }
    // Gives the shop's own item, not a copy: a test that writes to it changes what the shop works
    // with. A wrong T throws std::bad_cast.
    template <typename T>
    T& Item(const char* name) {
        return dynamic_cast<T&>(*Panel(name)->item);
    }
    // What the stored document says of a boost.
    template <typename T>
    T* Stored(const char* name) {
        // The list is loaded afresh on each call and kept in the member, so that the returned
        // pointer has something to point into. The next call replaces the list, so use the pointer
        // before then.
        stored = BoostsDocument::LoadBoosts();
        return BoostsDocument::Get<T>(stored, name);
    }
    // An empty pip is an image drawn as an outline, so the pips whose outline flag is off are
    // counted. Each child of the row must have an Image.
    int FilledPips(const char* name) {
        int filled = 0;
        engine::Node* row = Panel(name)->LevelPanel.get();
        for (int i = 0; i < row->childCount(); ++i)
            filled += !row->child(i)->GetComponent<engine::Image>()->outline;
        return filled;
    }
    // The buy button of a panel that may be out of the list's view.
    void TapBuy(const char* name) { shop->BuyBoostBtn(Panel(name)); }
    // What the buy button shows: "caption | value | price", the parts shown.
    std::string Button(const char* name) {
        // An inactive part is left out together with its bar: a unit on offer reads "Buy | +1 |
        // 50", a boost at its top level only the caption.
        BoostPanel* p = Panel(name);
        std::string out = p->BtnText->text();
        if (p->BtnValue->node()->activeSelf())
            out += " | " + p->BtnValue->text();
        if (p->PriceRow->activeSelf())
            out += " | " + p->PriceText->text();
        return out;
    }
    // Whether the buy button looks as if the balance pays it: green, the price in white.
    bool LooksAffordable(const char* name) {
        BoostPanel* p = Panel(name);
        const bool green = p->BtnImg->color == shop->normalBtnColor;
        // Button and price must agree: green with white, or neither. A mismatch fails the test
        // here, whatever the caller expects of the returned value.
        EXPECT_EQ(green, p->PriceText->color == WidgetKit::kWhite) << name;
        return green;
    }

    BoostShopController* shop = nullptr;
    // Filled in step with `sounds`, but sounds.clear() leaves it alone, so after a clear the same
    // index no longer means the same request.
    std::vector<float> volumes;
    BoostItemList stored;
};

TEST_F(BoostShopTest, TheFirstOpeningStoresTheCatalogueAndDrawsEveryPanel) {
    OpenShop();
    ASSERT_EQ(shop->boostsPanel.size(), BoostCatalogue::Assets().size());
    // Nothing has been bought yet: opening the shop is enough to write the document.
    ASSERT_TRUE(Prefs::HasKey(PrefKeys::BoostsSave));
    EXPECT_EQ(BoostsDocument::LoadBoosts().size(), shop->boostsPanel.size());
    EXPECT_EQ(Panel("Bomb")->NumText->text(), "X0");
    EXPECT_EQ(Button("Bomb"), "Buy | +1 | 50");
    // The multiplier's value is on its icon; its button buys the next level.
    const auto& multiplier = Item<BoostWithLevels>("MoneyMultiplier");
    EXPECT_EQ(Panel("MoneyMultiplier")->IconValue->text(), "×1");
    EXPECT_FALSE(Panel("MoneyMultiplier")->Counter->activeSelf());
    // The button offers the level after the current one, and the price of level n is at index n -
    // 1: at level 0 it shows the value of level 1 and the price in boostLevels[0].
    EXPECT_EQ(Button("MoneyMultiplier"), "Level 1 | ×" +
                                             NumberText::General(multiplier.ShownValue(1)) + " | " +
                                             std::to_string(multiplier.boostLevels[0].price));
    EXPECT_EQ(Button("BombUpdate"), "Level 2 | 2 | 300");
    // One pip for each level, filled up to the current one: two levels at level 1 give two pips,
    // one filled.
    EXPECT_EQ(Panel("BombUpdate")->LevelPanel->childCount(), 2);
    EXPECT_EQ(FilledPips("BombUpdate"), 1);
    EXPECT_EQ(FilledPips("MoneyMultiplier"), 0);
}

TEST_F(BoostShopTest, BuyAUnitAndAnUpgrade) {
    // Pays for both purchases with some left over: 400 - 50 = 350 after the bomb, 350 - 300 = 50
    // after the upgrade.
    Prefs::SetFloat(PrefKeys::Money, 400.0f);
    OpenShop();
    Tap(Panel("Bomb")->BtnImg->node());  // the bomb's panel is at the top of the list
    EXPECT_EQ(LastSound(), Number(SoundEffect::Coin));
    EXPECT_FLOAT_EQ(volumes.back(), 0.7f);
    EXPECT_EQ(StoredMoney(), 350.0f);
    EXPECT_EQ(Stored<BuyableBoostItem>("Bomb")->count, 1);
    // Buying the first unit also puts the boost in play, without a tap on the panel.
    EXPECT_TRUE(Stored<BuyableBoostItem>("Bomb")->isSelected);
    EXPECT_EQ(Panel("Bomb")->NumText->text(), "X1");
    EXPECT_EQ(Panel("Bomb")->Background->color, shop->selectedColor);
    EXPECT_TRUE(Panel("Bomb")->SelectedMark->activeSelf());

    TapBuy("BombUpdate");
    EXPECT_EQ(LastSound(), Number(SoundEffect::LevelUp));
    EXPECT_EQ(StoredMoney(), 50.0f);
    EXPECT_EQ(Stored<BoostWithLevels>("BombUpdate")->currentLevel, 2);
    EXPECT_EQ(FilledPips("BombUpdate"), 2);
    EXPECT_EQ(Panel("BombUpdate")->NumText->text(), "2");
    // At the top level: the button says so, in the plain colour, and refuses.
    EXPECT_EQ(Button("BombUpdate"), AutoLang::getText("Boosts", "Maxlvl"));
    EXPECT_EQ(Panel("BombUpdate")->BtnImg->color, shop->disableBtnColor);
    TapBuy("BombUpdate");
    EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
    EXPECT_EQ(StoredMoney(), 50.0f);
    // The display counts down to the balance.
    Frames(300);
    // Only the displayed number takes time; the stored balance was already 50 right after the
    // purchase.
    EXPECT_EQ(shop->TextMoney->text(), "50");
}

// Before any tap, each price shows whether the balance pays it, and again after a purchase
// lowers the balance; the multiplier's pips fill and its icon shows the new value.
TEST_F(BoostShopTest, PricesShowWhetherTheBalancePaysThem) {
    // Lies between the prices, so that both looks appear at once: 50, 80 and 150 can be paid, 300
    // and 350 cannot.
    Prefs::SetFloat(PrefKeys::Money, 250.0f);
    OpenShop();
    EXPECT_TRUE(LooksAffordable("Bomb"));               // 50
    EXPECT_TRUE(LooksAffordable("Magnet"));             // 80
    EXPECT_TRUE(LooksAffordable("MoneyMultiplier"));    // 150
    EXPECT_FALSE(LooksAffordable("BombUpdate"));        // 300
    EXPECT_FALSE(LooksAffordable("BoostsTypeInGame"));  // 350
    TapBuy("MoneyMultiplier");
    EXPECT_EQ(FilledPips("MoneyMultiplier"), 1);
    // The icon shows the value now owned, the button the one the next level would give.
    EXPECT_EQ(Panel("MoneyMultiplier")->IconValue->text(), "×1.2");
    EXPECT_EQ(Button("MoneyMultiplier"), "Level 2 | ×1.4 | 400");
    // 100 left: the magnet still, the multiplier's next level not.
    EXPECT_TRUE(LooksAffordable("Magnet"));
    EXPECT_FALSE(LooksAffordable("MoneyMultiplier"));
    TapBuy("Magnet");
    EXPECT_FALSE(LooksAffordable("Magnet"));  // 20 left
    EXPECT_FALSE(LooksAffordable("Bomb"));
}

// The mouse wheel over the list scrolls it, down to its end and back to its top.
TEST_F(BoostShopTest, TheMouseWheelScrollsTheList) {
    OpenShop();
    auto* scroll = Find<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    // The wheel event carries a position, so it is placed at the centre of the list's rectangle on
    // the screen.
    const glm::vec2 over =
        scroll->node()->GetComponent<engine::RectTransform>()->ScreenRect().centre();
    // Queues the event for the coming frame, then runs two frames so that it has been handled
    // before the position is read.
    auto wheel = [&](float notches) {
        engine::InputEvent e;
        e.type = engine::InputEvent::Type::Wheel;
        e.position = over;
        e.value = notches;
        script.Add(app.frame() + 1, e, false);
        Frames(2);
    };
    // The position runs from 1 at the top to 0 at the end of the list.
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    wheel(-1.0f);  // towards the player: further down the list
    const float down = scroll->verticalNormalizedPosition();
    EXPECT_LT(down, 1.0f);
    // Far more notches than the list is long: the position must stop at exactly 0, and at exactly
    // 1 on the way back.
    wheel(-50.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    wheel(50.0f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(BoostShopTest, TooLittleMoneyOrABrokenBalanceIsRefused) {
    // Just under the bomb's price of 50, a negative balance and one that is not finite.
    for (float money : {49.9f, -100.0f, std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(money);
        // Clears the boosts saved by the round before as well as the balance, so it has to come
        // before the new balance is set.
        Prefs::DeleteAll();
        Prefs::SetFloat(PrefKeys::Money, money);
        OpenShop();
        // Taken after the opening, which itself writes the document; from here on the text must
        // not change.
        const std::string before = Prefs::GetString(PrefKeys::BoostsSave, "");
        sounds.clear();
        TapBuy("Bomb");
        TapBuy("MoneyMultiplier");
        // Compares the whole list: one refusal for each tap and no other sound.
        EXPECT_EQ(sounds, std::vector<int>(2, Number(SoundEffect::Refuse)));
        Frames(2);
        ASSERT_NE(Tooltips::Instance(), nullptr);
        EXPECT_GE(Tooltips::Instance()->shownCount(), 1) << "the refusal says why";
        EXPECT_EQ(Prefs::GetString(PrefKeys::BoostsSave, ""), before);
        EXPECT_EQ(Item<BuyableBoostItem>("Bomb").count, 0);
        if (std::isfinite(money) && money >= 0.0f) {
            EXPECT_EQ(StoredMoney(), money);
        }
        // The balance the shop works with: 49.9 is kept, while -100 and infinity count as 0.
        EXPECT_EQ(shop->TargetMoney, std::isfinite(money) && money > 0.0f ? money : 0.0f);
    }
}

TEST_F(BoostShopTest, SelectingKeepsWithinTheAllowedKinds) {
    OpenShop();
    engine::LogCapture log;
    // "BoostsTypeInGame" at level 1: one kind in play.
    shop->SetBoostBtn(Panel("Bomb"));
    EXPECT_TRUE(Item<BuyableBoostItem>("Bomb").isSelected);
    shop->SetBoostBtn(Panel("Magnet"));
    // At the limit the new choice is not refused; it pushes out the one selected before.
    EXPECT_TRUE(Item<BuyableBoostItem>("Magnet").isSelected);
    EXPECT_FALSE(Item<BuyableBoostItem>("Bomb").isSelected);
    EXPECT_EQ(Panel("Bomb")->Background->color, shop->normalBackColor);
    EXPECT_EQ(Panel("Magnet")->Background->color, shop->selectedColor);
    EXPECT_EQ(Panel("Magnet")->Hint->text(), AutoLang::getText(LangKeys::BoostsInPlay));
    EXPECT_EQ(Panel("Bomb")->Hint->text(), AutoLang::getText(LangKeys::BoostsTapToSelect));
    EXPECT_TRUE(Stored<BuyableBoostItem>("Magnet")->isSelected);
    EXPECT_FALSE(Stored<BuyableBoostItem>("Bomb")->isSelected);
    // The bomb did not leave play silently: the limit of kinds in play is named.
    EXPECT_EQ(Tooltips::Instance()->shownCount(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info,
                        "Tooltip: Bomb left play: every boost slot is taken. More slots let you "
                        "take both."),
              1);
    // Tapping the selected one leaves it out; with two kinds allowed both stay in.
    shop->SetBoostBtn(Panel("Magnet"));
    EXPECT_FALSE(Item<BuyableBoostItem>("Magnet").isSelected);
    // Raises the limit on the live item without a purchase. Both boosts are out of play at this
    // point, so the next two taps fill the two places.
    Item<BoostWithLevels>("BoostsTypeInGame").currentLevel = 2;
    shop->SetBoostBtn(Panel("Bomb"));
    shop->SetBoostBtn(Panel("Magnet"));
    EXPECT_TRUE(Item<BuyableBoostItem>("Bomb").isSelected);
    EXPECT_TRUE(Item<BuyableBoostItem>("Magnet").isSelected);
    // A levelled boost's panel has no selection: refused.
    sounds.clear();
    shop->SetBoostBtn(Panel("BombUpdate"));
    EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
}

TEST_F(BoostShopTest, ALevelledBoostWithNoLevelsShowsOneEmptyPipAndTheMaximum) {
    OpenShop();
    auto& radius = Item<BoostWithLevels>("BombUpdate");
    radius.boostLevels.clear();
    // With the list empty, 0 is the only level left that fits it. Level 0 of 0 then counts as the
    // top level, so the button shows the maximum and refuses.
    radius.currentLevel = 0;
    // The item was changed behind the shop's back, so the panels and the pips have to be redrawn
    // by hand.
    shop->ReCalculate();
    shop->InitBoostLevels();
    EXPECT_EQ(Panel("BombUpdate")->LevelPanel->childCount(), 1);
    EXPECT_EQ(FilledPips("BombUpdate"), 0);
    EXPECT_EQ(Button("BombUpdate"), AutoLang::getText("Boosts", "Maxlvl"));
    sounds.clear();
    TapBuy("BombUpdate");
    EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
}

TEST_F(BoostShopTest, ABoostNotOfferedIsShownAsNotAvailableAndRefused) {
    // Enough for the magnet's 80 many times over, so the refusal can only come from isEnabled.
    Prefs::SetFloat(PrefKeys::Money, 1000.0f);
    OpenShop();
    Item<BuyableBoostItem>("Magnet").isEnabled = false;
    shop->ReCalculate();
    EXPECT_EQ(Panel("Magnet")->BtnText->text(), AutoLang::getText("Boosts", "NotAvailable"));
    EXPECT_EQ(Panel("Magnet")->Background->color, shop->disableColor);
    TapBuy("Magnet");
    EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
    EXPECT_EQ(StoredMoney(), 1000.0f);
    shop->SetBoostBtn(Panel("Magnet"));  // it can still be selected
    EXPECT_TRUE(Item<BuyableBoostItem>("Magnet").isSelected);
}

TEST_F(BoostShopTest, StoredProgressIsShownAndKeptWhenTheAppPauses) {
    // The progress is built from a copy of the catalogue and saved before the shop opens, so the
    // opening has to load it and not start afresh.
    BoostItemList progress = BoostCatalogue::MakeWorkingCopy();
    BoostsDocument::Get<BuyableBoostItem>(progress, "Magnet")->count = 7;
    BoostsDocument::Get<BoostWithLevels>(progress, "MoneyMultiplier")->currentLevel = 4;
    BoostsDocument::SaveBoosts(progress);
    OpenShop();
    EXPECT_EQ(Panel("Magnet")->NumText->text(), "X7");
    // The text is the value at level 4, not the number 4.
    EXPECT_EQ(Panel("MoneyMultiplier")->NumText->text(),
              NumberText::General(Item<BoostWithLevels>("MoneyMultiplier").ShownValue(4)));
    EXPECT_EQ(FilledPips("MoneyMultiplier"), 4);
    // Set directly on the item, past SetBoostBtn, so it is the pause that has to write it to the
    // document.
    Item<BuyableBoostItem>("Magnet").isSelected = true;
    app.SendPause(true);
    EXPECT_TRUE(Stored<BuyableBoostItem>("Magnet")->isSelected);
}

TEST_F(BoostShopTest, EveryWayOut) {
    // The level that the back button and the back key return to.
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Tower");
    using enum WayOut::Sound;
    // Each row is a button (nullptr for the back key), the scene it leads to, the frames to wait
    // and the sound expected. The back button gets 90 frames for the slide out; the back key
    // leaves within a few frames and without a click. The shop is opened anew for each row.
    ExpectWaysOut([this] { OpenShop(); }, {{"PlanetShopBtn", "PlanetShop", 1, Click},
                                           {"BackButton", "Tower", 90, Click},
                                           {nullptr, "Tower", 2, NoClick}});
}

}  // namespace
}  // namespace game
