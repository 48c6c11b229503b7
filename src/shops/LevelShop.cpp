/*
 * Runs the planet shop around one number, SelectPlanetNum, which LastOpenedPlanet is compared with
 * to decide what the entry in the centre shows. Start restores both from the preferences. A swipe
 * or arrow goes through StartMove, which creates the incoming picture, hides the texts and
 * advances the number; the outgoing picture later calls CreatedToSelect, which fills the texts in
 * again through ShowSelected. ShowSelected also leaves the button state that BuyBtn acts on.
 * CreatedPlanet is set only while a move runs and, together with leaving_, blocks further moves
 * and taps.
 */
#include "shops/LevelShop.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "core/AuthoredData.h"
#include "core/CoreAudio.h"
#include "core/DailyProgress.h"
#include "core/DailyWell.h"
#include "core/Levels.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/PlanetTitle.h"
#include "platform/anim/Animator.h"
#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "session/DailyShare.h"
#include "session/SceneNameConstants.h"
#include "session/ScreenFader.h"
#include "session/Stars.h"
#include "session/StarsRequired.h"
#include "shops/PlanetScr.h"
#include "shops/ShopScreen.h"
#include "ui/WidgetKit.h"

namespace game {

const Levels& LevelShop::levels() const {
    return levelsSO ? *levelsSO : AuthoredData::Planets();
}

// Signed, because planet numbers are ints and are compared with this count and with count + 1.
int LevelShop::planetCount() const {
    return static_cast<int>(levels().levels.size());
}

// The result 0 means either the first planet or no match, so a caller that must tell them apart
// looks the name up with levels()[name] first, as Start does.
int LevelShop::getLevelIdByName(const std::string& sceneName) const {
    const auto& list = levels().levels;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].sceneName == sceneName)
            return static_cast<int>(i);
    return 0;
}

// LastOpenedPlanet counts from 1, so the range test keeps the index LastOpenedPlanet - 1 inside
// the list, also when the list is empty.
int LevelShop::LastRecord() const {
    if (LastOpenedPlanet < 1 || LastOpenedPlanet > planetCount())
        return 0;
    return PrefKeys::Record.Get(levels().levels[LastOpenedPlanet - 1].sceneName);
}

void LevelShop::Start() {
    if (fader)
        fader->fadeState = FadeState::Out;
    const auto& list = levels().levels;
    // Everything below takes the first entry or indexes the list, so an empty list has to end
    // here.
    if (list.empty()) {
        engine::Log::Error("The planet shop has no planets to show");
        return;
    }
    // The last loaded level is resolved before the last opened planet, because the fallback for a
    // damaged LastOpenedPlanet uses CurrentPlanet.
    const std::optional<std::string> lastLoaded = PrefKeys::LastLoadedLevel.Stored();
    const bool fromDaily = lastLoaded == SceneNameConstants::Daily;
    // A missing or unknown name gives index 0 and so planet 1. Coming from the daily well usually
    // ends there too, until the end of Start moves on to the daily entry.
    CurrentPlanet = SelectPlanetNum = getLevelIdByName(lastLoaded.value_or("")) + 1;
    if (lastLoaded && !levels()[*lastLoaded] && !fromDaily)
        engine::Log::Warning("LastLoadedLevel names no planet ('{}'); showing planet 1",
                             *lastLoaded);

    const std::optional<std::string> opened = PrefKeys::LastOpenedPlanet.Stored();
    if (opened && levels()[*opened]) {
        LastOpenedPlanet = getLevelIdByName(*opened) + 1;
    } else if (PrefKeys::LastOpenedPlanet.Has()) {
        // A damaged store, or a planet whose level file is gone. The planet played last was
        // open, so the player keeps at least that one.
        const bool played = lastLoaded && levels()[*lastLoaded];
        // With the third planet played last, planets 1 to 3 count as open. The fallback is kept in
        // memory only; the stored value is not overwritten here.
        LastOpenedPlanet = played ? CurrentPlanet : 1;
        engine::Log::Warning(
            "LastOpenedPlanet names no planet ('{}'); counting planets 1 to {} as open",
            opened.value_or("not a text"), LastOpenedPlanet);
    } else {
        // Nothing is stored yet, so the first planet is open from the start and is stored by its
        // scene name, as a purchase would be.
        LastOpenedPlanet = 1;
        PrefKeys::LastOpenedPlanet.Set(list.front().sceneName);
    }

    // CurrentPlanet is between 1 and the list size here, since it came from getLevelIdByName on a
    // list that is not empty.
    const LevelInShop& planet = list[static_cast<size_t>(CurrentPlanet - 1)];
    if (SelectPlanet)
        if (auto* scr = SelectPlanet->GetComponent<PlanetScr>())
            scr->SetSprite(planet);
    if (NamePlanet)
        NamePlanet->SetText(PlanetTitle(planet.sceneName));
    if (stars)
        stars->InitializeStar(static_cast<float>(PrefKeys::Record.Get(planet.sceneName)),
                              planet.levelSetting.starsHighscore);
    if (BuyBtnText)
        BuyBtnText->SetText(AutoLang::getText(LangKeys::PlanetShopGo));
    if (DailyInfo)
        DailyInfo->node()->SetActive(false);
    // Back from the daily well: its entry is the one shown.
    if (fromDaily) {
        // With 6 planets this is entry 7, which makes showsDaily() true and sends ShowSelected to
        // ShowDaily. It must follow the indexing by CurrentPlanet above, where 7 would be past the
        // end.
        CurrentPlanet = SelectPlanetNum = planetCount() + 1;
        ShowSelected();
        if (SelectPlanet)
            if (auto* scr = SelectPlanet->GetComponent<PlanetScr>())
                if (const LevelInShop* day = levels()[DailyWell::Of(CalendarDay::Today()).planet])
                    scr->SetSprite(*day);
    }

    ShopScreen::StartBalance(Money, TargetMoney, TextMoney.get());
}

// Joins the day, the planet's title and the result with dots; the title is left out when the day
// has no planet. It reads only the stored daily result, so it needs no shop instance.
std::string LevelShop::DailyLine() {
    const CalendarDay today = CalendarDay::Today();
    const DailyWell well = DailyWell::Of(today);
    std::string line = AutoLang::Day(today.ToString());
    if (!well.planet.empty())
        line += " · " + PlanetTitle(well.planet);
    const std::optional<DailyProgress::Result> result = DailyProgress::ResultOf(today);
    line += " · " +
            (result ? AutoLang::Fill(LangKeys::MenuDailyPlayed, {std::to_string(result->score),
                                                                 DailyShare::Stars(result->stars)})
                    : AutoLang::getText(LangKeys::MenuDailyNotPlayed));
    return line;
}

void LevelShop::ShowDaily() {
    const CalendarDay today = CalendarDay::Today();
    // Null when the list lacks the day's planet; the stars and their required scores are then not
    // shown, while the title, line and button still are.
    const LevelInShop* planet = levels()[DailyWell::Of(today).planet];
    if (NamePlanet)
        NamePlanet->SetText(AutoLang::getText(LangKeys::MenuDailyTitle));
    if (DailyInfo) {
        DailyInfo->SetText(DailyLine());
        DailyInfo->node()->SetActive(true);
    }
    // A hidden planet switches the button and its text off, so each entry that uses them has to
    // switch them on again.
    if (BuyBtnIm)
        BuyBtnIm->node()->SetActive(true);
    if (BuyBtnText)
        BuyBtnText->node()->SetActive(true);
    // Played whether the planet is open or not; playing it opens nothing.
    SetLocked({});
    SetButton(AutoLang::getText(LangKeys::PlanetShopGo), BuyButtonState::Go);
    const std::optional<DailyProgress::Result> result = DailyProgress::ResultOf(today);
    if (stars && planet) {
        stars->node()->SetActive(true);
        // The stars of today's result: a score at the threshold of as many stars as it earned.
        const std::vector<float>& thresholds = planet->levelSetting.starsHighscore;
        // With thresholds 100, 200 and 300, a result of 2 stars is shown as the score 200. No
        // result, no stars or too few thresholds gives -1, which is below them all.
        const int earned = result ? std::clamp(result->stars, 0, 3) : 0;
        const float shown = earned > 0 && static_cast<size_t>(earned) <= thresholds.size()
                                ? thresholds[static_cast<size_t>(earned - 1)]
                                : -1.0f;
        stars->InitializeStar(shown, thresholds);
    }
    if (starsRequired)
        starsRequired->ShowOrHide(planet != nullptr);
}

void LevelShop::Update() {
    // When the back key is handled, the rest of the frame is skipped, so a swipe cannot start a
    // move at the same time.
    if (ShopScreen::BackKeyGoesBack())
        return;
    ShopScreen::FollowSwipes(TouchDeltaPosition, [this](bool next) { StartMove(next); });
}

void LevelShop::FixedUpdate() {
    // A purchase lowers only TargetMoney; Money is the separate shown amount, which is brought
    // after it here.
    ShopScreen::ChaseBalance(Money, TargetMoney, TextMoney.get());
}

void LevelShop::MoveToNext() {
    StartMove(true);
}

void LevelShop::MoveToPrevious() {
    StartMove(false);
}

float LevelShop::SideDistance() const {
    // The larger of the two sides is used for both, so the places stay symmetrical about the
    // centre.
    const float authored = std::max(std::fabs(PreviousCoord.x), std::fabs(NextCoord.x));
    const int w = engine::Input::screenWidth(), h = engine::Input::screenHeight();
    // The width below is worked out for a perspective lens and divides by the screen height, so
    // other cases keep the authored distance.
    if (!stageCamera || stageCamera->orthographic || w <= 0 || h <= 0)
        return authored;
    // Depth is measured along z alone, so the formula expects a camera that looks along that axis.
    const float depth = std::fabs(NextCoord.z - stageCamera->node()->position().z);
    // A lens shifted sideways shows that much more on one side.
    const float halfWidth = std::tan(glm::radians(stageCamera->fieldOfView) * 0.5f) * depth *
                            static_cast<float>(w) / static_cast<float>(h) *
                            (1.0f + std::fabs(stageCamera->lensShift.x));
    // With a 60 degree field of view, depth 10 and no lens shift, a 1920 by 1080 screen has a half
    // width of about 10.3; adding the margin 2.5 gives 12.8, so an authored 14 stands. At 2400 by
    // 1000 it is 13.9 + 2.5 = 16.4, which replaces 14.
    return std::max(authored, halfWidth + sideMargin);
}

void LevelShop::StartMove(bool next) {
    // One move at a time: a set CreatedPlanet means the previous slide has not ended, and a second
    // one would lose track of its picture.
    if (CreatedPlanet || !PlanetPrefab || planetCount() == 0 || leaving_)
        return;
    const float side = SideDistance();
    PreviousCoord.x = -side;
    NextCoord.x = side;
    // The next planet enters from the right and the previous one from the left; the outgoing
    // picture leaves by the opposite side.
    engine::Node* created =
        engine::Instantiate(PlanetPrefab, node()->parent(), next ? NextCoord : PreviousCoord);
    created->SetLocalPosition(next ? NextCoord : PreviousCoord);
    created->SetLocalScale(next ? NextSize : PreviousSize);
    CreatedPlanet = created;
    auto* incoming = created->GetComponent<PlanetScr>();
    PlanetScr* outgoing = SelectPlanet ? SelectPlanet->GetComponent<PlanetScr>() : nullptr;
    // Both pictures carry their own side places, so they get the current distance before their
    // slides begin; otherwise they would use the authored one.
    for (PlanetScr* scr : {incoming, outgoing})
        if (scr) {
            scr->PreviousCoord.x = -side;
            scr->NextCoord.x = side;
        }
    if (incoming) {
        incoming->SetPlanetController(this);
        next ? incoming->FromRightToCenter() : incoming->FromLeftToCenter();
    }
    if (outgoing) {
        outgoing->SetPlanetController(this);
        next ? outgoing->FromCenterToLeft() : outgoing->FromCenterToRight();
    }
    HideInfo();
    // The number has to advance before CreatedToSelect runs, because that shows whatever
    // SelectPlanetNum names.
    NewPlanet(next, incoming);
    // Nothing leaves the centre (the picture is gone): the move ends at once.
    if (!outgoing)
        CreatedToSelect();
}

// Clears the texts, stars, lock and button for the length of a slide, since they still describe
// the planet that is leaving.
void LevelShop::HideInfo() {
    if (AnimPlanet)
        AnimPlanet->SetUpdateMode(engine::AnimatorUpdateMode::OnlyWhileVisible);
    if (NamePlanet)
        NamePlanet->SetColor(glm::vec4(1.0f, 1.0f, 1.0f, 0.0f));
    if (stars) {
        // ShowSelected activates the stars but does not raise this alpha again, which is why
        // BuyBtn sets it to 1 after a purchase.
        if (auto* group = stars->node()->GetComponent<engine::CanvasGroup>())
            group->alpha = 0.0f;
        stars->node()->SetActive(false);
    }
    if (starsRequired)
        starsRequired->ShowOrHide(false);
    ShopScreen::HideBuyButton(Podcherk.get(), BuyBtnIm.get(), BuyBtnText.get());
    if (LockBadge)
        if (auto* img = LockBadge->GetComponent<engine::Image>())
            img->SetAlpha(0.0f);
    if (Explain)
        Explain->SetAlpha(0.0f);
    if (DailyInfo)
        DailyInfo->node()->SetActive(false);
}

void LevelShop::NewPlanet(bool next, PlanetScr* incoming) {
    const int entries = planetCount() + 1;  // the daily well last
    // The entries form a ring: with 6 planets there are 7, so next from 7 gives 1 and previous
    // from 1 gives 7.
    if (next)
        SelectPlanetNum = SelectPlanetNum >= entries ? 1 : SelectPlanetNum + 1;
    else
        SelectPlanetNum = SelectPlanetNum <= 1 ? entries : SelectPlanetNum - 1;
    if (!incoming)
        return;
    // The daily entry is handled first because its number minus 1 is past the end of the planet
    // list.
    if (showsDaily()) {
        if (const LevelInShop* day = levels()[DailyWell::Of(CalendarDay::Today()).planet])
            incoming->SetSprite(*day);
        return;
    }
    incoming->SetSprite(levels().levels[static_cast<size_t>(SelectPlanetNum - 1)]);
    // With planet 2 the last opened, planet 3 keeps its colours as the one to buy and planets from
    // 4 on are greyed. The grey comes after SetSprite, which shows the globe at full colour.
    if (SelectPlanetNum > LastOpenedPlanet + 1)
        incoming->SetAlpha();
}

void LevelShop::SetButton(const std::string& text, BuyButtonState state, bool shortOfMoney) {
    // Stored even when the widgets are missing, because BuyBtn decides by this state and not by
    // the text.
    buyButtonState = state;
    if (BuyBtnText) {
        BuyBtnText->SetText(text);
        // A price the balance does not pay shows so before any tap.
        BuyBtnText->SetColor(WidgetKit::WithAlpha(
            shortOfMoney ? ShopScreen::kShortColor : WidgetKit::kWhite, BuyBtnText->alpha()));
    }
    if (BuyBtnIm) {
        // Green where the button leads on; the plain colour where it only says what is missing.
        const bool leadsOn =
            state == BuyButtonState::Go || (state == BuyButtonState::Buy && !shortOfMoney);
        // Only the colour changes; the current alpha is kept, so a button faded out by HideInfo
        // does not appear early.
        const float alpha = BuyBtnIm->alpha();
        BuyBtnIm->SetColor(
            WidgetKit::WithAlpha(leadsOn ? WidgetKit::kGreen : WidgetKit::kButton, alpha));
    }
}

// An empty reason means not locked, so the badge and the explanation are always switched together.
void LevelShop::SetLocked(const std::string& why) {
    const bool locked = !why.empty();
    if (LockBadge)
        LockBadge->SetActive(locked);
    if (Explain) {
        Explain->SetText(why);
        Explain->node()->SetActive(locked);
    }
}

void LevelShop::ShowSelected() {
    if (showsDaily()) {
        ShowDaily();
        return;
    }
    const auto& list = levels().levels;
    // With k = 3, planets 1 to 3 can be played, planet 4 is the one to buy and planets from 5 on
    // are hidden.
    const int p = SelectPlanetNum, k = LastOpenedPlanet;
    const LevelInShop& planet = list[static_cast<size_t>(p - 1)];
    if (NamePlanet)
        NamePlanet->SetText(PlanetTitle(planet.sceneName));
    if (BuyBtnIm)
        BuyBtnIm->node()->SetActive(true);
    if (BuyBtnText)
        BuyBtnText->node()->SetActive(true);
    // Stars and required scores start switched off; only the branch for an open planet switches
    // them on.
    if (stars)
        stars->node()->SetActive(false);
    if (starsRequired)
        starsRequired->ShowOrHide(false);

    if (p > k + 1) {
        // Hidden until the planet before it opens: that one is named.
        if (NamePlanet)
            NamePlanet->SetText("???");
        if (BuyBtnIm)
            BuyBtnIm->node()->SetActive(false);
        if (BuyBtnText)
            BuyBtnText->node()->SetActive(false);
        // Entry p - 2 is planet p - 1. In this branch p is at least 3, as at least one planet is
        // open, so the index is valid.
        SetLocked(AutoLang::Fill(LangKeys::PlanetShopOpenFirst,
                                 {PlanetTitle(list[static_cast<size_t>(p - 2)].sceneName)}));
    } else if (p == k + 1) {
        const LevelInShop& before = list[static_cast<size_t>(k - 1)];
        const std::string beforeTitle = PlanetTitle(before.sceneName);
        // Tested before the record, so a planet that is not enabled cannot be bought however high
        // the score is.
        if (!planet.enabled) {
            SetButton(AutoLang::getText(LangKeys::PlanetShopInNextUpdate),
                      BuyButtonState::Disabled);
            SetLocked({});
        } else if (PrefKeys::Record.Has(before.sceneName) &&
                   PrefKeys::Record.Get(before.sceneName) >= planet.openRecord) {
            // The record must exist as well as reach openRecord, so even a required score of 0
            // asks for a stored record on the planet before. The price is compared with
            // TargetMoney, the balance after purchases, and not with the amount still being
            // counted down.
            SetButton(
                fmt::format("{} {}", AutoLang::getText(LangKeys::PlanetShopOpen), planet.price),
                BuyButtonState::Buy, !ShopScreen::CanPay(TargetMoney, planet.price));
            SetLocked({});
        } else {
            // The record that counts is the one of the planet before it: the button names it.
            SetButton(fmt::format("{}: {} / {}", beforeTitle, LastRecord(), planet.openRecord),
                      BuyButtonState::NeedModeScore);
            SetLocked(AutoLang::Fill(
                LangKeys::PlanetShopOpensWith,
                {std::to_string(planet.openRecord), beforeTitle, std::to_string(planet.price)}));
        }
    } else {
        SetLocked({});
        if (stars)
            stars->node()->SetActive(true);
        SetButton(AutoLang::getText(LangKeys::PlanetShopGo), BuyButtonState::Go);
        if (stars)
            stars->InitializeStar(static_cast<float>(PrefKeys::Record.Get(planet.sceneName)),
                                  planet.levelSetting.starsHighscore);
        if (starsRequired)
            starsRequired->ShowOrHide(true);
    }
}

void LevelShop::CreatedToSelect() {
    if (levels().levels.empty())
        return;
    // Undoes the mode set by HideInfo before the animator's bool is changed.
    if (AnimPlanet)
        AnimPlanet->SetUpdateMode(engine::AnimatorUpdateMode::Always);
    ShowSelected();
    // The bool is flipped at each arrival, so it is the change that counts and neither value means
    // shown or hidden.
    if (AnimPlanet)
        AnimPlanet->SetBool("PlanetShow", !AnimPlanet->GetBool("PlanetShow"));
    // The incoming picture becomes the centre one, and clearing CreatedPlanet lets moves and taps
    // through again.
    SelectPlanet = CreatedPlanet;
    CreatedPlanet = nullptr;
}

void LevelShop::BuyBtn() {
    const auto& list = levels().levels;
    // While planets slide the shown number is already the incoming planet's, but the button
    // still has the state of the one leaving: it must not enter or buy the wrong planet.
    if (list.empty() || leaving_ || CreatedPlanet)
        return;
    // Must precede the list lookup below, which has no entry for the daily well's number.
    if (showsDaily()) {
        CoreAudio::PlayAudio(SoundEffect::Click, false);
        // Set before the scene is loaded, so that another tap or swipe in the meantime does
        // nothing.
        leaving_ = true;
        ShopScreen::LoadNow(SceneNameConstants::Daily);
        return;
    }
    const LevelInShop& planet = list[static_cast<size_t>(SelectPlanetNum - 1)];
    switch (buyButtonState) {
        case BuyButtonState::Go:
            CoreAudio::PlayAudio(SoundEffect::Click, false);
            leaving_ = true;
            ShopScreen::LoadNow(planet.sceneName);
            return;
        case BuyButtonState::Buy: {
            if (!ShopScreen::CanPay(TargetMoney, planet.price)) {
                // Leaving the switch by break plays the refusal sound at the end; the branches
                // that succeed return before it.
                ShopScreen::SayNotEnoughMoney();
                break;
            }
            TargetMoney -= static_cast<float>(planet.price);
            // Stores the planet by scene name along with the remaining balance, for example 700
            // after paying 300 from 1000. Start turns the name back into a number.
            ShopScreen::StorePurchase(PrefKeys::LastOpenedPlanet, planet.sceneName, TargetMoney);
            // Needed before ShowSelected below, which would otherwise still treat this planet as
            // one to buy.
            LastOpenedPlanet = SelectPlanetNum;
            CoreAudio::PlayAudio(SoundEffect::PlanetBought, false);
            ShopScreen::SpendCoins();
            engine::Log::Info("Opened the planet {} for {}; money left {}", planet.sceneName,
                              planet.price, TargetMoney);
            // Open now: its stars and the scores they ask for come at once, as for any open
            // planet, with the button that plays it.
            ShowSelected();
            if (stars)
                if (auto* group = stars->node()->GetComponent<engine::CanvasGroup>())
                    group->alpha = 1.0f;
            return;
        }
        case BuyButtonState::NeedModeScore:
        case BuyButtonState::Disabled:
            break;
    }
    CoreAudio::PlayAudio(SoundEffect::Refuse, false);
}

void LevelShop::BlockShop() {
    // The shop exits share leaving_ with BuyBtn and StartMove, so one flag covers each way out of
    // the scene.
    ShopScreen::ToShop(leaving_, SceneNameConstants::BlockShop, true);
}

void LevelShop::BoostShop() {
    ShopScreen::ToShop(leaving_, SceneNameConstants::BoostShop, true);
}

void LevelShop::BackToGame() {
    ShopScreen::BackToGame(leaving_, fader.get(), true);
}

}  // namespace game
