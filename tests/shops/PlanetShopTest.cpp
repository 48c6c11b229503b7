// The planet shop against the authored planets: Earth2 (open from the start), Tower (bought for
// its price with a record of 300 on Earth2) and TrappistH (bought with a record on Tower). Prices
// are read from the data, which the economy tunes.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "core/AuthoredData.h"
#include "core/DailyProgress.h"
#include "core/DailyWell.h"
#include "core/Levels.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/Stars.h"
#include "session/StarsRequired.h"
#include "shops/LevelShop.h"
#include "shops/PlanetGlobe.h"
#include "shops/PlanetScr.h"
#include "shops/ShopFixture.h"
#include "shops/ShopScreen.h"
#include "ui/WidgetKit.h"

namespace game {
namespace {

using engine::Prefs;
using State = LevelShop::BuyButtonState;

class PlanetShopTest : public ShopFixture {
  protected:
    LevelShop* OpenShop(const Levels* levels = nullptr) {
        Open("PlanetShop");
        shop = Find<LevelShop>();
        EXPECT_NE(shop, nullptr);
        if (levels)
            shop->levelsSO = levels;
        Frames(2);
        return shop;
    }
    // A swipe, then the frames the planets take to slide.
    void Move(bool next) {
        next ? shop->MoveToNext() : shop->MoveToPrevious();
        Frames(120);
        ASSERT_FALSE(shop->CreatedPlanet) << "the move should have ended";
    }
    std::string ButtonText() const { return shop->BuyBtnText->text(); }
    bool ButtonShown() const { return shop->BuyBtnIm->node()->activeInHierarchy(); }
    // A locked planet's lock and what opens it ("" when the planet is not locked).
    std::string Locked() const {
        const bool lock = shop->LockBadge->activeInHierarchy();
        const bool text = shop->Explain->node()->activeInHierarchy();
        EXPECT_EQ(lock, text);
        return lock && text ? shop->Explain->text() : std::string();
    }
    // The stars and the panel of the scores they ask for, in sight.
    bool StarsShown() const {
        auto* group = shop->stars->node()->GetComponent<engine::CanvasGroup>();
        auto* panel = shop->starsRequired->GetComponent<engine::Animator>();
        return shop->stars->node()->activeInHierarchy() && group && group->alpha == 1.0f && panel &&
               panel->GetBool("Show");
    }
    static std::string Title(const char* scene) { return AutoLang::getText("Planets", scene); }
    PlanetGlobe* CentreGlobe() const {
        return shop->SelectPlanet ? shop->SelectPlanet->GetComponentInChildren<PlanetGlobe>()
                                  : nullptr;
    }

    // Belongs to the open scene and is looked up again by each OpenShop call.
    LevelShop* shop = nullptr;
};

TEST_F(PlanetShopTest, FirstStartOpensPlanetOneAndCreatesTheStoredValues) {
    OpenShop();
    EXPECT_EQ(Prefs::GetString(PrefKeys::LastOpenedPlanet), "Earth2");
    EXPECT_EQ(Prefs::GetFloat(PrefKeys::Money), 0.0f);
    EXPECT_EQ(shop->CurrentPlanet, 1);
    EXPECT_EQ(shop->LastOpenedPlanet, 1);
    EXPECT_EQ(shop->buyButtonState, State::Go);
    EXPECT_EQ(shop->NamePlanet->text(), AutoLang::getText("Planets", "Earth2"));
    ASSERT_NE(CentreGlobe(), nullptr);
    EXPECT_GT(CentreGlobe()->cubeCount(), 100);
}

TEST_F(PlanetShopTest, StoredNamesThatNameNoPlanetCountAsPlanetOne) {
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Mars");
    Prefs::SetString(PrefKeys::LastOpenedPlanet, "Pluto");
    // The capture has to exist before the shop opens, because the names are read during its first
    // frames. A count of exactly one also catches a warning repeated per frame.
    engine::LogCapture log;
    OpenShop();
    EXPECT_EQ(shop->SelectPlanetNum, 1);
    EXPECT_EQ(shop->LastOpenedPlanet, 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Pluto"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Mars"), 1);
}

// With no usable opened planet, the planet played last stands in for it: Tower gives 2 for both
// numbers, not a reset to planet 1.
TEST_F(PlanetShopTest, ADamagedOpenedPlanetStillKeepsThePlanetPlayedLast) {
    for (bool wrongType : {false, true}) {
        SCOPED_TRACE(wrongType ? "an integer" : "an empty text");
        // Clears the previous round's value, which was stored under the same key with another
        // type.
        Prefs::DeleteAll();
        Prefs::SetString(PrefKeys::LastLoadedLevel, "Tower");
        if (wrongType)
            Prefs::SetInt(PrefKeys::LastOpenedPlanet, 3);
        else
            Prefs::SetString(PrefKeys::LastOpenedPlanet, "");
        OpenShop();
        EXPECT_EQ(shop->SelectPlanetNum, 2);
        EXPECT_EQ(shop->LastOpenedPlanet, 2);
    }
}

// Each planet's state as it slides in: the open one with its stars; the next one with a lock and
// the record that opens it, on the planet it names; the one after it hidden, with a lock and the
// planet to open first.
TEST_F(PlanetShopTest, SwipesWrapAroundAndShowEachPlanetsState) {
    OpenShop();
    EXPECT_EQ(Locked(), "");
    Move(true);  // planet 2: no record on Earth2 yet
    EXPECT_EQ(shop->SelectPlanetNum, 2);
    EXPECT_EQ(shop->buyButtonState, State::NeedModeScore);
    EXPECT_EQ(ButtonText(), Title("Earth2") + ": 0 / 300");
    EXPECT_EQ(Locked(), "Set a record of 300 on Earth, then open it for " +
                            std::to_string(AuthoredData::Planets().levels[1].price) + " coins.");
    EXPECT_FALSE(shop->stars->node()->activeInHierarchy());
    Move(true);  // planet 3: hidden, grey, no button
    EXPECT_EQ(shop->SelectPlanetNum, 3);
    EXPECT_EQ(shop->NamePlanet->text(), "???");
    EXPECT_FALSE(ButtonShown());
    EXPECT_EQ(Locked(), "Open Tower first to reach this planet.");
    EXPECT_LT(CentreGlobe()->tint().r, 0.5f);
    Move(true);  // after the last planet: the daily well
    EXPECT_EQ(shop->SelectPlanetNum, 4);
    EXPECT_TRUE(shop->showsDaily());
    Move(true);  // back to planet 1
    EXPECT_EQ(shop->SelectPlanetNum, 1);
    EXPECT_EQ(shop->buyButtonState, State::Go);
    EXPECT_TRUE(ButtonShown());
    EXPECT_EQ(Locked(), "");
    EXPECT_EQ(CentreGlobe()->tint(), glm::vec4(1.0f));
    Move(false);  // right from planet 1: the daily well, then the last planet
    EXPECT_EQ(shop->SelectPlanetNum, 4);
    Move(false);
    EXPECT_EQ(shop->SelectPlanetNum, 3);
}

TEST_F(PlanetShopTest, TheDailyWellShowsItsDayAndResultAndPlaysItsPlanetOpenedOrNot) {
    // A day whose planet is the last one, which this player has not opened.
    CalendarDay day = *CalendarDay::Parse("2025-01-01");
    while (DailyWell::Of(day).planet != AuthoredData::Planets().levels.back().sceneName)
        day = day.Next();
    CalendarDay::Pin(day);
    OpenShop();
    Move(false);
    ASSERT_TRUE(shop->showsDaily());
    const std::string planet = AuthoredData::Planets().levels.back().sceneName;
    EXPECT_EQ(shop->NamePlanet->text(), AutoLang::getText(LangKeys::MenuDailyTitle));
    EXPECT_EQ(shop->DailyInfo->text(), AutoLang::Day(day.ToString()) + " · " + PlanetTitle(planet) +
                                           " · " + AutoLang::getText(LangKeys::MenuDailyNotPlayed));
    EXPECT_TRUE(shop->DailyInfo->node()->activeInHierarchy());
    EXPECT_EQ(CentreGlobe()->tint(), glm::vec4(1.0f));  // not the grey of a hidden planet
    EXPECT_EQ(shop->stars->earned(), 0);
    EXPECT_EQ(shop->buyButtonState, State::Go);
    // The day's attempt played: its score and stars.
    DailyProgress::TakeAttempt(day);
    DailyProgress::Finish({day, 812, 20, 2, "▃▅"});
    OpenShop();
    Move(false);
    EXPECT_NE(shop->DailyInfo->text().find("812 ★★☆"), std::string::npos)
        << shop->DailyInfo->text();
    EXPECT_EQ(shop->stars->earned(), 2);
    Move(true);  // a planet's entry has no daily line
    EXPECT_FALSE(shop->DailyInfo->node()->activeInHierarchy());
    Move(false);
    Tap("BuyBtn");
    Frames(1);
    EXPECT_EQ(app.sceneName(), "Daily");
    EXPECT_EQ(Prefs::GetString(PrefKeys::LastOpenedPlanet), "Earth2");  // nothing was opened
}

TEST_F(PlanetShopTest, BackFromTheDailyWellTheShopShowsItAndGoesBackThere) {
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Daily");
    engine::LogCapture log;
    OpenShop();
    EXPECT_TRUE(shop->showsDaily());
    EXPECT_EQ(shop->NamePlanet->text(), AutoLang::getText(LangKeys::MenuDailyTitle));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "LastLoadedLevel"), 0);
    Tap("BackButton");
    Frames(92);
    EXPECT_EQ(app.sceneName(), "Daily");
}

TEST_F(PlanetShopTest, TheRecordOnTheLastOpenedPlanetDecidesWhetherTheNextCanBeBought) {
    struct Case {
        std::optional<int> record;
        int openRecord;
        State state;
    };
    for (const Case& c : {Case{299, 300, State::NeedModeScore}, Case{300, 300, State::Buy},
                          Case{std::nullopt, 0, State::NeedModeScore}, Case{0, 0, State::Buy}}) {
        SCOPED_TRACE(::testing::Message()
                     << "record " << c.record.value_or(-1) << " needed " << c.openRecord);
        Prefs::DeleteAll();
        if (c.record)
            Prefs::SetInt(PrefKeys::RecordKey("Earth2"), *c.record);
        Levels levels = AuthoredData::Planets();
        levels.levels[1].openRecord = c.openRecord;
        OpenShop(&levels);
        Move(true);
        EXPECT_EQ(shop->buyButtonState, c.state);
        if (c.state == State::Buy)
            EXPECT_EQ(ButtonText(), AutoLang::getText("PlanetShop", "Open") + " " +
                                        std::to_string(levels.levels[1].price));
        else
            EXPECT_EQ(ButtonText(), Title("Earth2") + ": " + std::to_string(c.record.value_or(0)) +
                                        " / " + std::to_string(c.openRecord));
    }
}

TEST_F(PlanetShopTest, APlanetNotYetEnabledIsComingSoonAndRefused) {
    // The record is well above the 300 needed, so the enabled flag alone accounts for the Disabled
    // state.
    Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 1000);
    Prefs::SetFloat(PrefKeys::Money, 5000.0f);
    Levels levels = AuthoredData::Planets();
    levels.levels[1].enabled = false;
    OpenShop(&levels);
    Move(true);
    EXPECT_EQ(shop->buyButtonState, State::Disabled);
    EXPECT_EQ(ButtonText(), AutoLang::getText("PlanetShop", "InNextUpdate"));
    shop->BuyBtn();
    EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
    EXPECT_EQ(StoredMoney(), 5000.0f);
}

TEST_F(PlanetShopTest, BuyingWithTheExactPriceOpensThePlanetWhichCanThenBeEntered) {
    Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 300);
    Prefs::SetFloat(PrefKeys::Money, static_cast<float>(AuthoredData::Planets().levels[1].price));
    OpenShop();
    Move(true);
    ASSERT_EQ(shop->buyButtonState, State::Buy);
    EXPECT_EQ(glm::vec3(shop->BuyBtnIm->color), glm::vec3(WidgetKit::kGreen));  // paid exactly
    Tap("BuyBtn");
    EXPECT_EQ(LastSound(), Number(SoundEffect::PlanetBought));
    EXPECT_EQ(StoredMoney(), 0.0f);
    EXPECT_EQ(Prefs::GetString(PrefKeys::LastOpenedPlanet), "Tower");
    EXPECT_EQ(shop->LastOpenedPlanet, 2);
    EXPECT_EQ(shop->buyButtonState, State::Go);
    EXPECT_EQ(ButtonText(), AutoLang::getText("PlanetShop", "Go"));
    // Open now: the lock goes and the stars with their scores come at once, without a swipe.
    Frames(30);
    EXPECT_EQ(Locked(), "");
    EXPECT_TRUE(StarsShown());
    // The balance display counts down to the new balance.
    Frames(300);
    EXPECT_EQ(shop->TextMoney->text(), "0");
    Tap("BuyBtn");
    Frames(1);
    EXPECT_EQ(app.sceneName(), "Tower");
}

TEST_F(PlanetShopTest, TooLittleMoneyOrABrokenBalanceBuysNothing) {
    const float price = static_cast<float>(AuthoredData::Planets().levels[1].price);
    for (float money : {price - 0.1f, -600.0f, std::numeric_limits<float>::quiet_NaN(),
                        std::numeric_limits<float>::infinity()}) {
        SCOPED_TRACE(money);
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::RecordKey("Earth2"), 300);
        Prefs::SetFloat(PrefKeys::Money, money);
        engine::LogCapture log;
        OpenShop();
        const bool broken = !std::isfinite(money) || money < 0.0f;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "money balance"), broken ? 1 : 0);
        Move(true);
        ASSERT_EQ(shop->buyButtonState, State::Buy);
        // Before any tap: the plain colour and the price in red.
        EXPECT_EQ(glm::vec3(shop->BuyBtnIm->color), glm::vec3(WidgetKit::kButton));
        EXPECT_EQ(glm::vec3(shop->BuyBtnText->color), glm::vec3(ShopScreen::kShortColor));
        sounds.clear();
        shop->BuyBtn();
        EXPECT_EQ(LastSound(), Number(SoundEffect::Refuse));
        EXPECT_EQ(Prefs::GetString(PrefKeys::LastOpenedPlanet), "Earth2");
        EXPECT_EQ(shop->LastOpenedPlanet, 1);
        EXPECT_EQ(shop->buyButtonState, State::Buy);
    }
}

TEST_F(PlanetShopTest, ASecondSwipeDuringAMoveIsIgnored) {
    OpenShop();
    Swipe(true);
    ASSERT_TRUE(shop->CreatedPlanet);
    // The number changes when the move starts, not when the slide ends; a second swipe that got
    // through would make it 3.
    EXPECT_EQ(shop->SelectPlanetNum, 2);
    Swipe(true);
    EXPECT_EQ(shop->SelectPlanetNum, 2);
    Frames(120);
    EXPECT_FALSE(shop->CreatedPlanet);
    EXPECT_EQ(shop->SelectPlanetNum, 2);
    // One picture in the centre, the outgoing one gone.
    EXPECT_EQ(app.scene()->FindObjectsOfType<PlanetScr>().size(), 1u);
}

TEST_F(PlanetShopTest, TheButtonDoesNothingWhilePlanetsSlide) {
    OpenShop();
    shop->MoveToNext();  // planet 2, not open; the button still says "Go" of planet 1
    Frames(5);
    sounds.clear();
    shop->BuyBtn();
    // Gives a scene change time to happen: had the press counted as "Go", the shop would have been
    // left by now. A refusal would show up as a sound.
    Frames(2);
    EXPECT_EQ(app.sceneName(), "PlanetShop");
    EXPECT_TRUE(sounds.empty());
}

TEST_F(PlanetShopTest, EveryWayOut) {
    Prefs::SetString(PrefKeys::LastLoadedLevel, "Tower");
    using enum WayOut::Sound;
    ExpectWaysOut([this] { OpenShop(); }, {{"BlockShopBtn", "BlockShop", 1, Click},
                                           {"BoostShopBtn", "BoostShop", 1, Click},
                                           {"BackButton", "Tower", 90, Click},
                                           {nullptr, "Tower", 2, NoClick}});
}

}  // namespace
}  // namespace game
