#include "layoutcheck/ScreenDrivers.h"

#include <string>
#include <utility>

#include "core/CalendarDay.h"
#include "core/DailyProgress.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/LangKeys.h"
#include "platform/engine/Node.h"
#include "platform/services/GamesService.h"
#include "platform/services/RewardedVideo.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ScrollRect.h"
#include "services/PlayGamesScript.h"
#include "services/ShareController.h"
#include "session/ControlMode.h"
#include "session/DailySession.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/SceneNameConstants.h"
#include "session/SessionCounters.h"
#include "session/SessionMenus.h"
#include "session/SettingsMenu.h"
#include "session/Tutorial.h"
#include "session/TutorialLauncher.h"
#include "session/UIController.h"
#include "shops/BoostPanel.h"
#include "shops/BoostShopController.h"
#include "shops/BoostWithLevels.h"
#include "shops/BuyableBoostItem.h"
#include "shops/LevelShop.h"
#include "shops/ShopBlockContr.h"
#include "ui/Tooltips.h"

namespace game {
namespace {

using engine::Key;

constexpr const char* kLevel = "Earth2";

// The longest message the game shows, in the current language.
std::string LongMessage() {
    return ShareController::Report(true, "/data/screenshot24.12.2026 09.05.03.png");
}

void Say(ScreenCheck& c, const LangKey& key) {
    Tooltips::Say(AutoLang::getText(key), 5.0f);
    c.Settle(30);
}

UIController* OpenLevel(ScreenCheck& c) {
    c.Open(kLevel);
    return c.Get<UIController>();
}

// The bomb and the magnet in play with three-digit counts: two boost slots show.
void TwoBoostsInPlay() {
    engine::Prefs::SetString(
        PrefKeys::BoostsSave,
        R"({"$type":"BoostItem[], Cubewell","$values":[)"
        R"({"$type":"BuyableBoostItem, Cubewell","count":120,"isSelected":true,"uniqName":"Bomb"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"BombUpdate"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"BoostCountInGame"},)"
        R"({"$type":"BuyableBoostItem, Cubewell","count":999,"isSelected":true,"uniqName":"Magnet"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":1,"uniqName":"MagnetUpdate"},)"
        R"({"$type":"BoostWithLevels, Cubewell","currentLevel":2,"uniqName":"BoostsTypeInGame"}]})");
}

// Waiting for the first touch, playing in every scheme with either hand, the pause menu.
void PlayScreen(ScreenCheck& c) {
    TwoBoostsInPlay();
    UIController* ui = OpenLevel(c);
    if (!ui)
        return c.Fail("touch to play", "the level has no session");
    c.Check("touch to play");
    Say(c, LangKeys::TooltipsNoRecords);
    Tooltips::Say(LongMessage(), 5.0f);
    c.Settle(30);
    c.Check("touch to play, two messages");

    if (!c.Tap("TouchToPlay", "playing"))
        return;
    c.Settle();
    c.Check("playing", true);
    Say(c, LangKeys::TooltipsMaximumBoosts);
    c.Check("playing, a message");
    c.Settle(300);  // the messages go
    c.Key(Key::Escape);
    c.Check("pause menu");
    if (c.Tap("ShopBtn", "pause menu, shop menu open")) {
        c.Check("pause menu, shop menu open");
        c.Tap("ShopBtn", "pause menu");
    }
    if (c.Tap("ReloadButton", "pause menu, restart asked")) {
        c.Check("pause menu, restart asked");
        c.Key(Key::Escape);  // cancels
        c.Settle();
    }

    SettingsMenu* settings = ui->menus->settingsMenu.get();
    if (!settings)
        return c.Fail("playing", "the session has no settings menu");
    for (int hand : {SettingsMenu::kRightHand, SettingsMenu::kLeftHand})
        for (ControlMode mode : {ControlMode::Simple, ControlMode::Advanced, ControlMode::Drag}) {
            const std::string screen =
                std::string("playing, ") + ControlModeName(mode) + " scheme, " +
                (hand == SettingsMenu::kLeftHand ? "left" : "right") + " hand";
            settings->controlMode = mode;
            settings->SetHand(hand);
            if (!c.Tap("TouchToPlay", screen))
                return;
            c.Settle();
            c.Check(screen, true);
            c.Key(Key::Escape);
        }
}

// The settings panel, each of its lists open, and the page of keys with its longest texts.
void Settings(ScreenCheck& c) {
    if (!OpenLevel(c) || !c.Tap("SettingsBtn", "settings"))
        return;
    c.Check("settings");
    for (const auto& [list, screen] : {std::pair{"ControlMode", "settings, control scheme list"},
                                       std::pair{"Graphics", "settings, graphics list"},
                                       std::pair{"Hand", "settings, hand list"}}) {
        if (!c.Tap(list, screen))
            continue;
        c.Check(screen);
        c.Tap(list, "settings");  // closes the list
    }

    if (!c.Tap("Keys", "keys"))
        return;
    c.Check("keys");
    // The longest key names on plates of every group.
    const std::pair<const char*, Key> longNames[] = {{"KeyMoveRight", Key::PageDown},
                                                     {"KeyRollLeft", Key::KeypadEnter},
                                                     {"KeyCameraRight", Key::RightShift},
                                                     {"KeyMoveUp", Key::Backspace},
                                                     {"KeyRollUp", Key::Keypad5}};
    for (const auto& [plate, key] : longNames) {
        if (!c.Tap(plate, "keys, long key names"))
            return;
        c.Key(key);
    }
    c.Check("keys, long key names");
    if (!c.Tap("KeyCameraLeft", "keys, waiting for a key"))
        return;
    c.Check("keys, waiting for a key");
    c.Key(Key::RightShift);  // camera right's key: the two swap
    c.Check("keys, two keys swapped");
    if (!c.Tap("KeyQuickDrop", "keys, a kept key refused"))
        return;
    c.Key(Key::F11);
    c.Check("keys, a kept key refused");

    // Stored keys the game could not use, two of them: the page says so as it opens.
    c.Begin();
    engine::Prefs::SetString(PrefKeys::KeyRollRight, "Escape");
    engine::Prefs::SetString(PrefKeys::KeyCameraRight, "NoSuchKey");
    if (!OpenLevel(c) || !c.Tap("SettingsBtn", "keys, stored keys not used") ||
        !c.Tap("Keys", "keys, stored keys not used"))
        return;
    c.Check("keys, stored keys not used");
}

// The end of a game in each of its states, the rating prompt, the sponsor screen of the video
// and the bonus it pays.
void GameOver(ScreenCheck& c) {
    // A first game: no record before, no star, nothing earned, so no video offer.
    UIController* ui = OpenLevel(c);
    if (!ui)
        return c.Fail("game over, first game", "the level has no session");
    ui->menus->TouchToPlayBtn();
    c.Settle(10);
    ui->AddScore(40.0f);
    ui->GameOver();
    c.Settle(150);
    c.Check("game over, first game");

    // The same with the clock run out: the panel says so.
    c.Begin();
    ui = OpenLevel(c);
    if (!ui)
        return;
    ui->menus->TouchToPlayBtn();
    c.Settle(10);
    if (ui->planeController)
        ui->planeController->timeToEnd = 0.0f;
    ui->GameOver();
    c.Settle(150);
    c.Check("game over, time is up");

    // A new record over 200 with every star and money earned: the video offer, then the
    // rating prompt once the count has shown the whole score.
    c.Begin();
    engine::Prefs::SetInt(PrefKeys::RecordKey(kLevel), 150);
    ui = OpenLevel(c);
    if (!ui)
        return;
    ui->menus->TouchToPlayBtn();
    c.Settle(10);
    ui->AddScore(987654.0f);  // a long number
    ui->counters->AddMoney(12345.0f);
    ui->GameOver();
    c.Settle(150);
    c.Check("game over, new record, stars, video offer");
    engine::Node* like = c.Find("DoYouLike");
    auto* prompt = like ? like->GetComponent<engine::CanvasGroup>() : nullptr;
    for (int i = 0; prompt && i < 1200 && prompt->alpha < 1.0f; ++i)
        c.app().RunFrame();
    if (!prompt || prompt->alpha < 1.0f)
        return c.Fail("game over, rating prompt", "the rating prompt does not show");
    c.Check("game over, rating prompt");
    // The shop menu opened under the panel lifts it: the prompt gives way.
    if (c.Tap("ShopBtn", "game over, rating prompt, shop menu open")) {
        c.Check("game over, rating prompt, shop menu open");
        c.Tap("ShopBtn", "game over");
    }
    like->SetActive(true);  // brought back for its other answer
    if (c.Tap("RateNow", "game over, the store page opened"))
        c.Check("game over, the store page opened");
    c.Settle(300);  // the message goes
    c.Settle(20);
    c.Check("game over, video offer");
    Tooltips::Say(LongMessage(), 5.0f);
    c.Settle(30);
    c.Check("game over, a message");
    if (c.Tap("ShopBtn", "game over, shop menu open")) {
        c.Check("game over, shop menu open");
        c.Tap("ShopBtn", "game over");
    }

    ui->gameOverScreen->ShowRewardedAds();
    c.Settle(150);  // past the moment the skip button comes
    c.Check("sponsor screen");
    c.Settle(240);  // the viewing ends: the bonus is paid
    if (ui->gameOverScreen->gameOverPanel->videoOffered())
        return c.Fail("game over, bonus paid", "the video offer is still there");
    c.Check("game over, bonus paid");

    // A video skipped, or one that could not be shown: the line in the offer's place says so.
    auto* video = dynamic_cast<engine::LocalRewardedVideo*>(&engine::RewardedVideo::Get());
    if (!video)
        return c.Fail("game over, video skipped", "no local rewarded video");
    for (const auto& [outcome, screen] :
         {std::pair{engine::LocalRewardedVideo::Outcome::Skip, "game over, video skipped"},
          std::pair{engine::LocalRewardedVideo::Outcome::Fail, "game over, video not shown"}}) {
        c.Begin();
        video = dynamic_cast<engine::LocalRewardedVideo*>(&engine::RewardedVideo::Get());
        if (!video)
            return c.Fail(screen, "no local rewarded video");
        video->SetOutcome(outcome);
        ui = OpenLevel(c);
        if (!ui)
            return;
        ui->menus->TouchToPlayBtn();
        c.Settle(10);
        ui->counters->AddMoney(40.0f);
        ui->GameOver();
        c.Settle(150);
        if (!c.Tap("VideoAdsBtn", screen))
            return;
        c.Settle(240);
        c.Check(screen);
    }
}

// The records, before the first score and with every row of earlier bests.
void Leaderboard(ScreenCheck& c) {
    auto* games = dynamic_cast<engine::LocalGamesService*>(&engine::GamesService::Get());
    if (!games)
        return c.Fail("leaderboard", "no local games service");
    games->Authenticate(nullptr);
    UIController* ui = OpenLevel(c);
    if (!ui || !c.Tap("RecordsBtn", "leaderboard, no score"))
        return;
    c.Check("leaderboard, no score");
    c.Tap("CloseBtn", "touch to play");

    for (int64_t score : {9876543205, 9876543206, 9876543207, 9876543208, 9876543210})
        games->ReportScore(PlayGamesScript::LeaderboardOf(kLevel), score, nullptr);
    ui->GameOver();
    c.Settle(150);
    if (!c.Tap("RecordsBtn", "leaderboard, earlier bests"))
        return;
    c.Check("leaderboard, earlier bests");
}

// Every page of the tutorial over the play screen, as a new player sees them.
void TutorialPages(ScreenCheck& c) {
    UIController* ui = OpenLevel(c);
    if (!ui)
        return c.Fail("tutorial", "the level has no session");
    ui->menus->TouchToPlayBtn();
    c.Settle(10);
    TutorialLauncher* launcher = ui->menus->tutorialLauncher.get();
    if (!launcher)
        return c.Fail("tutorial", "the session offers no tutorial");
    launcher->CreateTutorial("SimpleTutorial");
    engine::Node* node = launcher->tutorial();
    Tutorial* tutorial = node ? node->GetComponent<Tutorial>() : nullptr;
    if (!tutorial || tutorial->pageCount() == 0)
        return c.Fail("tutorial", "the tutorial has no pages");
    const int pages = tutorial->pageCount();
    for (int page = 1; page <= pages; ++page) {
        c.Settle(40);
        c.Check("tutorial page " + std::to_string(page));
        tutorial->ShowPage(nullptr, EventArgs{});
    }
}

void Refusal(ScreenCheck& c) {
    Say(c, LangKeys::TooltipsNotEnoughMoney);
}

// A day whose daily well has a result, the longest score and a streak going on.
void PlayedTheDailyWell(const CalendarDay& day) {
    DailyProgress::TakeAttempt(day.Previous());
    DailyProgress::TakeAttempt(day);
    DailyProgress::Finish({day, 987654321, 999, 3, "▁▂▃▄▅▆"});
}

// The daily well: its caption while waiting and in the pause menu, the refusal to share an
// attempt not over, the attempt's game over and a practice game's.
void DailyWellScreens(ScreenCheck& c) {
    const CalendarDay day = *CalendarDay::Parse("2026-12-24");
    CalendarDay::Pin(day);
    DailyProgress::TakeAttempt(day.Previous());  // a streak going on
    c.Open(SceneNameConstants::Daily);
    UIController* ui = c.Get<UIController>();
    if (!ui || !c.Get<DailySession>()) {
        CalendarDay::Pin(std::nullopt);
        return c.Fail("daily well", "the scene has no daily session");
    }
    c.Check("daily well, touch to play");
    if (c.Tap("ShareBtn", "daily well, sharing refused"))
        c.Check("daily well, sharing refused");
    c.Settle(300);  // the message goes
    if (c.Tap("TouchToPlay", "daily well, pause menu")) {
        c.Settle();
        c.Key(Key::Escape);
        c.Check("daily well, pause menu");
        c.Tap("TouchToPlay", "daily well, game over");
        c.Settle();
    }
    ui->AddScore(987654321.0f);
    ui->GameOver();
    c.Settle(150);
    ui->gameOverScreen->NoThanks();
    c.Settle(20);
    c.Check("daily well, the attempt's game over");
    ui->gameOverScreen->AgainBtn();
    c.Settle(120);
    ui = c.Get<UIController>();
    if (ui) {
        ui->GameOver();
        c.Settle(150);
        c.Check("daily well, a practice game's game over");
    }
    CalendarDay::Pin(std::nullopt);
}

// The planet shop: the planet played, one that asks for a record, one for sale, one still
// hidden, and a refusal.
void PlanetShop(ScreenCheck& c) {
    engine::Prefs::SetFloat(PrefKeys::Money, 1234567.0f);
    engine::Prefs::SetInt(PrefKeys::RecordKey(kLevel), 299);
    c.Open(SceneNameConstants::PlanetShop);
    auto* shop = c.Get<LevelShop>();
    if (!shop)
        return c.Fail("planet shop", "the scene has no planet shop");
    c.Check("planet shop, the planet played");
    shop->MoveToNext();
    c.Settle(10);
    c.Check("planet shop, the next planet sliding in");
    c.Settle(110);
    c.Check("planet shop, a record needed");
    shop->BuyBtn();
    Refusal(c);
    c.Check("planet shop, a refusal");
    shop->MoveToNext();
    c.Settle(120);
    c.Check("planet shop, a hidden planet");

    engine::Prefs::SetInt(PrefKeys::RecordKey(kLevel), 300);
    c.Open(SceneNameConstants::PlanetShop);
    shop = c.Get<LevelShop>();
    shop->MoveToNext();
    c.Settle(120);
    c.Check("planet shop, a planet for sale");
    shop->BuyBtn();
    c.Settle(60);
    c.Check("planet shop, a planet just opened");

    // The daily well after the last planet, before and after today's attempt.
    const CalendarDay day = *CalendarDay::Parse("2026-12-24");
    CalendarDay::Pin(day);
    c.Open(SceneNameConstants::PlanetShop);
    shop = c.Get<LevelShop>();
    shop->MoveToPrevious();
    c.Settle(120);
    c.Check("planet shop, the daily well");
    PlayedTheDailyWell(day);
    engine::Prefs::SetString(PrefKeys::LastLoadedLevel, SceneNameConstants::Daily);
    c.Open(SceneNameConstants::PlanetShop);
    c.Check("planet shop, the daily well played");
    CalendarDay::Pin(std::nullopt);
}

// The block shop: the set in use, each set while the chest swaps it, a refusal.
void BlockShop(ScreenCheck& c) {
    engine::Prefs::SetFloat(PrefKeys::Money, 10.0f);
    c.Open(SceneNameConstants::BlockShop);
    auto* shop = c.Get<ShopBlockContr>();
    if (!shop)
        return c.Fail("block shop", "the scene has no block shop");
    c.Check("block shop, the set in use");
    for (int i = 1; i < shop->setCount(); ++i) {
        shop->MoveToNext();
        c.Settle(15);
        c.Check("block shop, the chest closing");
        c.Settle(50);
        c.Check("block shop, set " + std::to_string(shop->SelectBlockNum + 1));
    }
    shop->BuyBtn();
    Refusal(c);
    c.Check("block shop, a refusal");
}

// The boost shop: the top of the list, every kind of panel text, the bottom of the list.
void BoostShop(ScreenCheck& c) {
    engine::Prefs::SetFloat(PrefKeys::Money, 1234567.0f);
    c.Open(SceneNameConstants::BoostShop);
    auto* shop = c.Get<BoostShopController>();
    if (!shop || shop->boostsPanel.empty())
        return c.Fail("boost shop", "the scene has no boost shop");
    c.Check("boost shop, the top of the list");
    // A selected consumable, levels bought to the top, a boost not available.
    for (const auto& panel : shop->boostsPanel)
        if (auto* levelled = dynamic_cast<BoostWithLevels*>(panel->item.get()))
            levelled->currentLevel = levelled->MaxLevel();
    shop->boostsPanel.back()->item->isEnabled = false;
    shop->SetBoostBtn(shop->boostsPanel.front().get());
    shop->ReCalculate();
    shop->InitBoostLevels();
    c.Settle(5);
    c.Check("boost shop, selected and at the top level");
    Refusal(c);
    c.Check("boost shop, a refusal");
    if (auto* scroll = c.Get<engine::ScrollRect>()) {
        scroll->SetVerticalNormalizedPosition(0.0f);
        c.Settle(5);
        c.Check("boost shop, the bottom of the list");
    }

    // Little money: the prices it does not pay show so; a boost chosen beyond the slots takes
    // another out of play and says so.
    c.Begin();
    engine::Prefs::SetFloat(PrefKeys::Money, 60.0f);
    c.Open(SceneNameConstants::BoostShop);
    shop = c.Get<BoostShopController>();
    if (!shop || shop->boostsPanel.size() < 4)
        return c.Fail("boost shop, prices not paid", "the scene has no boost shop");
    c.Check("boost shop, prices not paid");
    for (const auto& panel : shop->boostsPanel)
        if (dynamic_cast<BuyableBoostItem*>(panel->item.get()))
            shop->SetBoostBtn(panel.get());
    c.Settle(30);
    c.Check("boost shop, a boost left play");
}

}  // namespace

const std::vector<ScreenDriver>& ScreenDrivers() {
    static const std::vector<ScreenDriver> drivers = {
        {"play screen", PlayScreen},  {"settings", Settings},      {"game over", GameOver},
        {"leaderboard", Leaderboard}, {"tutorial", TutorialPages}, {"planet shop", PlanetShop},
        {"block shop", BlockShop},    {"boost shop", BoostShop},   {"daily well", DailyWellScreens},
    };
    return drivers;
}

}  // namespace game
