/*
 * Runs the daily well's bookkeeping beside the ordinary session: whether this game is the day's
 * one attempt or practice, and when that attempt ends. Load settles it from the stored game and
 * the recorded progress; Update then closes the attempt at game over or at the change of day, and
 * OnDestroy closes one that is left unsaved. attempt_ says what the game counts as and drives the
 * caption and the badge, while open_ says that a result is still owed; EndAttempt clears it before
 * recording, so one attempt is not ended twice.
 */
#include "session/DailySession.h"

#include <algorithm>

#include "core/AuthoredData.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "lang/AutoLang.h"
#include "lang/LangLabel.h"
#include "persistence/GameState.h"
#include "persistence/Serializator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "session/DailyShare.h"
#include "session/GameOverPanel.h"
#include "session/GameOverScreen.h"
#include "session/SceneNameConstants.h"
#include "session/SessionCounters.h"
#include "session/UIController.h"
#include "ui/WidgetKit.h"

namespace game {

namespace {

// Copies only which cells are filled, as the share profile is computed from a WellModel and not
// from the live grid.
WellModel FromGrid(const BlockGrid& grid) {
    WellModel w(grid.X(), grid.Y(), grid.Z());
    for (int i = 0; i < grid.X(); ++i)
        for (int j = 0; j < grid.Y(); ++j)
            for (int k = 0; k < grid.Z(); ++k)
                if (grid.Occupied(i, j, k))
                    w.Set(i, j, k, true);
    return w;
}

}  // namespace

// The daily scene has one name whatever planet it is played on, so the planet comes from its well.
// Other scenes, and a daily scene without a DailySession, answer with their own name; no scene
// gives an empty string.
std::string DailySession::PlanetOf(const engine::Scene* scene) {
    if (!scene)
        return {};
    if (scene->name() == SceneNameConstants::Daily)
        if (const DailySession* daily = scene->FindObjectOfType<DailySession>())
            return daily->well.planet;
    return scene->name();
}

// Counts the thresholds the score reaches, at most 3; equality is enough. With thresholds 100, 200
// and 300, a score of 250 earns two stars. A planet without level data gives 0.
int DailySession::StarsOf(const std::string& planet, int score) {
    const LevelSettingData* level = AuthoredData::Level(planet);
    if (!level)
        return 0;
    const auto earned = std::count_if(level->starsHighscore.begin(), level->starsHighscore.end(),
                                      [&](float t) { return static_cast<float>(score) >= t; });
    return static_cast<int>(std::min<std::ptrdiff_t>(earned, 3));
}

// Reads the result from the running game. Parts that are not there leave their fields at the
// defaults, so it can be called before the session is wired.
DailyProgress::Result DailySession::Standing() const {
    DailyProgress::Result r;
    r.day = well.day;
    if (UIController* ui = session.get()) {
        if (ui->counters)
            r.score = static_cast<int>(ui->counters->TargetScore);
        if (const PlaneController* plane = ui->planeController.get()) {
            r.layers = plane->filledLayer;
            r.profile = DailyShare::Profile(FromGrid(plane->Matr));
        }
    }
    r.stars = StarsOf(well.planet, r.score);
    return r;
}

// The same result as Standing, rebuilt from the saved game for a day that is no longer being
// played. The planet is worked out again from `day`, because `well` already belongs to another
// day. Negative stored values count as 0.
DailyProgress::Result DailySession::StoredStanding(const CalendarDay& day) {
    const GameState state = Serializator::DeJson(SceneNameConstants::Daily);
    DailyProgress::Result r;
    r.day = day;
    r.score = static_cast<int>(std::max(0.0f, state.Score));
    r.layers = std::max(0, state.filledLayer);
    const std::string planet = DailyWell::Of(day).planet;
    r.stars = StarsOf(planet, r.score);
    if (const LevelSettingData* level = AuthoredData::Level(planet)) {
        WellModel w(level->fieldSize.x, level->fieldSize.y, level->fieldSize.z);
        for (const SerializableBlock& cube : state.Items)
            w.Set(static_cast<int>(cube.placeInArray.x), static_cast<int>(cube.placeInArray.y),
                  static_cast<int>(cube.placeInArray.z), true);
        r.profile = DailyShare::Profile(w);
    }
    return r;
}

void DailySession::Load() {
    if (!session)
        session = GetComponent<UIController>();
    bool saved = PrefKeys::LevelSave.Has(SceneNameConstants::Daily);
    const std::optional<DailyProgress::Game> stored = DailyProgress::StoredGame();
    // This must come before the attempt is decided below: the old save is scored first, then
    // deleted together with its note, and `saved` turns false so that today's well starts as a new
    // game.
    if (saved && stored && stored->day != well.day) {
        // Left on another day: that day's attempt ends with the score the game has, and the
        // well of today starts.
        if (stored->attempt && DailyProgress::Finish(StoredStanding(stored->day)))
            engine::Log::Info("The daily attempt of {} ended with its stored game",
                              stored->day.ToString());
        PrefKeys::LevelSave.Delete(SceneNameConstants::Daily);
        DailyProgress::ForgetGame();
        saved = false;
    }
    if (saved) {
        // A stored game whose day is unknown (a damaged store) goes on as practice.
        attempt_ = stored && stored->attempt;
    } else {
        // The attempt is marked as taken when the game starts, not when it ends, so a second new
        // game on the same day is practice.
        attempt_ = !DailyProgress::AttemptTaken(well.day);
        if (attempt_)
            DailyProgress::TakeAttempt(well.day);
        DailyProgress::NoteGame({well.day, attempt_});
    }
    // A resumed attempt whose day already has a result stays closed and is not recorded again.
    open_ = attempt_ && !DailyProgress::ResultOf(well.day);
    engine::Log::Info("Daily well of {} on {} (seed {}): {}", well.day.ToString(), well.planet,
                      well.seed, attempt_ ? "the day's attempt" : "practice");
}

void DailySession::Start() {
    ShowCaption();
}

void DailySession::ShowCaption() {
    if (titleText)
        titleText->SetText(AutoLang::getText(LangKeys::MenuDailyTitle) + " · " +
                           AutoLang::Day(well.day.ToString()));
    if (statusText) {
        const std::string streak = AutoLang::Fill(
            LangKeys::MenuDailyStreak, {std::to_string(DailyProgress::Streak(CalendarDay::Today())),
                                        std::to_string(DailyProgress::BestStreak())});
        statusText->SetText(
            AutoLang::getText(attempt_ ? LangKeys::MenuDailyAttempt : LangKeys::MenuDailyPractice) +
            " · " + streak);
        statusText->SetColor(attempt_ ? WidgetKit::kGold : glm::vec4(1.0f, 1.0f, 1.0f, 0.75f));
    }
}

// Standing is read here, so the caller must still have the session's counters and grid as the
// attempt left them.
void DailySession::EndAttempt() {
    open_ = false;
    const DailyProgress::Result r = Standing();
    if (DailyProgress::Finish(r))
        engine::Log::Info("The daily attempt of {} ended: score {}, {} layers, {} stars",
                          well.day.ToString(), r.score, r.layers, r.stars);
}

void DailySession::Update() {
    UIController* ui = session.get();
    if (!ui)
        return;
    // Game over is handled first and returns, so a finished game never turns into practice at
    // midnight and its badge keeps saying what it counted as.
    if (ui->isGameOver()) {
        if (open_)
            EndAttempt();
        if (!badgeShown_)
            ShowBadge();
        return;
    }
    if (open_ && CalendarDay::Today() != well.day) {
        // Midnight (UTC) came during the game: its day's attempt ends as it stands, and the
        // game goes on as practice.
        EndAttempt();
        attempt_ = false;
        // The note keeps the old day, now without an attempt. If the game is saved and opened on
        // the new day, Load sees the different day and discards it without recording a second
        // result.
        DailyProgress::NoteGame({well.day, false});
        ShowCaption();
    }
}

void DailySession::ShowBadge() {
    // Set before the lookup, so a panel without a badge is tried once and not in every frame.
    badgeShown_ = true;
    GameOverPanel* panel =
        session && session->gameOverScreen ? session->gameOverScreen->gameOverPanel.get() : nullptr;
    engine::Node* badge = panel ? panel->newRecord.get() : nullptr;
    if (!badge)
        return;
    // The panel's badge says whether the game counted, in place of the best daily score.
    if (auto* rt = badge->GetComponent<engine::RectTransform>())
        rt->sizeDelta.x = kBadgeWidth;
    if (auto* image = badge->GetComponent<engine::Image>())
        image->SetColor(attempt_ ? WidgetKit::kGold : WidgetKit::kButton);
    if (engine::Node* text = badge->Find("Text")) {
        if (auto* rt = text->GetComponent<engine::RectTransform>())
            rt->sizeDelta.x = kBadgeWidth - 20.0f;
        const LangKey& key = attempt_ ? LangKeys::MenuDailyAttempt : LangKeys::MenuDailyPractice;
        // The badge's label follows a language key: it is given the daily well's.
        if (auto* lang = text->GetComponent<LangLabel>())
            lang->ReUpdate(key.id, key.group);
        if (auto* label = text->GetComponent<engine::Text>()) {
            label->SetText(AutoLang::getText(key));
            label->SetColor(attempt_ ? glm::vec4(0.08f, 0.11f, 0.19f, 1.0f) : WidgetKit::kWhite);
        }
    }
    badge->SetActive(true);
}

void DailySession::OnDestroy() {
    // A game still running that is not stored will never be seen again.
    UIController* ui = session.get();
    // A game that has a save keeps its attempt open: Load picks it up again, or ends it from the
    // store on another day.
    if (open_ && ui && !ui->isGameOver() && !PrefKeys::LevelSave.Has(SceneNameConstants::Daily))
        EndAttempt();
}

// Gives the recorded result of the well's day, not the score on screen: after a practice game it
// is still the attempt that is shared. Nothing is returned while the day has no result.
std::optional<std::string> DailySession::ShareText() {
    Update();  // a game over not yet seen
    const CalendarDay today = CalendarDay::Today();
    const std::optional<DailyProgress::Result> result = DailyProgress::ResultOf(well.day);
    if (!result)
        return std::nullopt;
    return DailyShare::Line(*result, DailyProgress::Streak(today), DailyProgress::BestStreak());
}

}  // namespace game
