// Every shop screen in both languages, on a small phone, a larger one and a landscape window: no
// two widgets overlap, every text fits its box at a readable size, nothing reaches off the screen
// and every button is large enough for a finger. The longest texts are brought on screen: the
// record a planet asks for, a price, the maximum level, a large balance, the refusal message.

#include <gtest/gtest.h>

#include <string>

#include "core/DailyProgress.h"
#include "lang/AutoLang.h"
#include "platform/render/Fonts.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "shops/BoostCatalogue.h"
#include "shops/BoostPanel.h"
#include "shops/BoostShopController.h"
#include "shops/BoostWithLevels.h"
#include "shops/LevelShop.h"
#include "shops/ShopBlockContr.h"
#include "shops/ShopFixture.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

using engine::Prefs;

struct Case {
    AutoLang::GameLanguage language;
    int width, height;
};

std::string Name(const ::testing::TestParamInfo<Case>& info) {
    return std::string(info.param.language == AutoLang::GameLanguage::Russian ? "ru" : "en") + "_" +
           std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

class ShopLayout : public ShopFixture, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        engine::Fonts::Load();  // real glyph widths: the check is about the texts as drawn
        AutoLang::Initialize(GetParam().language);
        engine::Input::SetScreenSize(GetParam().width, GetParam().height);
        BoostCatalogue::EnsureLoaded();
        Prefs::SetFloat(PrefKeys::Money, 1234567.0f);
    }
    void ExpectTidy(const std::string& state) {
        for (const std::string& problem : engine::UiTesting::LayoutProblems())
            ADD_FAILURE() << state << ": " << problem;
    }
    void Refusal() {
        Tooltips::Say(AutoLang::getText(LangKeys::TooltipsNotEnoughMoney), 5.0f);
        Frames(40);
    }
};

TEST_P(ShopLayout, PlanetShop) {
    Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 299);
    Open("PlanetShop");
    Frames(60);
    ExpectTidy("planet 1");
    auto* shop = Find<LevelShop>();
    shop->MoveToNext();
    Frames(10);
    ExpectTidy("planet 2 sliding in");
    Frames(110);
    ASSERT_EQ(shop->buyButtonState, LevelShop::BuyButtonState::NeedModeScore);
    ExpectTidy("planet 2, a record needed");
    shop->BuyBtn();
    Refusal();
    ExpectTidy("planet 2, refused");
    shop->MoveToNext();
    Frames(120);
    ExpectTidy("planet 3 hidden");

    Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 300);
    Open("PlanetShop");
    Frames(5);
    Find<LevelShop>()->MoveToNext();
    Frames(120);
    ASSERT_EQ(Find<LevelShop>()->buyButtonState, LevelShop::BuyButtonState::Buy);
    ExpectTidy("planet 2 for sale");

    // The daily well, before and after today's attempt (the longest score).
    CalendarDay::Pin(CalendarDay::Parse("2026-12-24"));
    Open("PlanetShop");
    Frames(5);
    Find<LevelShop>()->MoveToPrevious();
    Frames(120);
    ASSERT_TRUE(Find<LevelShop>()->showsDaily());
    ExpectTidy("the daily well, not played");
    DailyProgress::TakeAttempt(*CalendarDay::Parse("2026-12-24"));
    DailyProgress::Finish({*CalendarDay::Parse("2026-12-24"), 987654321, 99, 3, ""});
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Daily");
    Open("PlanetShop");
    Frames(60);
    ASSERT_TRUE(Find<LevelShop>()->showsDaily());
    ExpectTidy("the daily well, played");
    // Its line on a 432 x 960 phone too (the shop's other parts are laid out for wider ones).
    engine::Input::SetScreenSize(432, 960);
    for (const std::string& problem : engine::UiTesting::LayoutProblems())
        if (problem.find("DailyInfo") != std::string::npos)
            ADD_FAILURE() << "the daily well at 432 x 960: " << problem;
}

TEST_P(ShopLayout, BlockShop) {
    Prefs::SetFloat(PrefKeys::Money, 10.0f);
    Open("BlockShop");
    Frames(60);
    ExpectTidy("the set in use");
    auto* shop = Find<ShopBlockContr>();
    for (int i = 0; i < shop->setCount(); ++i) {
        shop->MoveToNext();
        Frames(15);
        ExpectTidy("closing");
        Frames(50);
        ExpectTidy("set " + std::to_string(shop->SelectBlockNum));
    }
    shop->MoveToNext();
    Frames(60);
    shop->BuyBtn();
    Refusal();
    ExpectTidy("refused");
}

TEST_P(ShopLayout, BoostShop) {
    Open("BoostShop");
    Frames(60);
    ExpectTidy("top of the list");
    auto* shop = Find<BoostShopController>();
    // Every kind of panel text: a selected consumable, levels bought to the top, not available.
    for (const auto& panel : shop->boostsPanel)
        if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
            levelled->currentLevel = levelled->MaxLevel();
    shop->boostsPanel.back()->item->isEnabled = false;
    shop->SetBoostBtn(shop->boostsPanel.front().get());
    shop->ReCalculate();
    shop->InitBoostLevels();
    Frames(5);
    ExpectTidy("selected and maxed");
    Refusal();
    ExpectTidy("refused");
    auto* scroll = app.scene()->FindObjectOfType<engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    scroll->SetVerticalNormalizedPosition(0.0f);
    Frames(5);
    ExpectTidy("bottom of the list");
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopLayout,
                         ::testing::Values(Case{AutoLang::GameLanguage::English, 540, 960},
                                           Case{AutoLang::GameLanguage::Russian, 540, 960},
                                           Case{AutoLang::GameLanguage::English, 720, 1280},
                                           Case{AutoLang::GameLanguage::Russian, 720, 1280},
                                           Case{AutoLang::GameLanguage::English, 1280, 720},
                                           Case{AutoLang::GameLanguage::Russian, 1280, 720}),
                         Name);

}  // namespace
}  // namespace game
