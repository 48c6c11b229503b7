/*
 * Keeps the daily record as separate preferences, with days stored as text and read back through
 * StoredDay. TakeAttempt comes first, since Finish refuses a day whose attempt is not the stored
 * one. Only the latest attempt and one result are held, so a newer day replaces the older.
 */
#include "core/DailyProgress.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

// A stored day of `key`; a text that names no day (a damaged or hand-edited store) reads as none.
std::optional<CalendarDay> StoredDay(const TextPref& key) {
    const std::optional<std::string> text = key.Stored();
    // A key with nothing stored is no error and gives no warning.
    if (!text)
        return std::nullopt;
    std::optional<CalendarDay> day = CalendarDay::Parse(*text);
    if (!day)
        engine::Log::Warning("Preference \"{}\" = \"{}\" is no day (YYYY-MM-DD); read as none",
                             key.key, *text);
    return day;
}

}  // namespace

bool DailyProgress::AttemptTaken(const CalendarDay& day) {
    return StoredDay(PrefKeys::DailyAttemptDay) == day;
}

void DailyProgress::TakeAttempt(const CalendarDay& day) {
    const std::optional<CalendarDay> last = StoredDay(PrefKeys::DailyAttemptDay);
    if (last == day)
        return;
    // With a streak of 4 last taken on 2024-02-29, 2024-03-01 makes it 5; 2024-03-02 would start
    // again at 1.
    const int streak = last && *last == day.Previous() ? PrefKeys::DailyStreak.Get() + 1 : 1;
    PrefKeys::DailyStreak.Set(streak);
    if (streak > PrefKeys::DailyBestStreak.Get())
        PrefKeys::DailyBestStreak.Set(streak);
    PrefKeys::DailyAttemptDay.Set(day.ToString());
}

bool DailyProgress::Finish(const Result& result) {
    // Once a later day's attempt is taken, an earlier day can no longer be finished.
    if (!AttemptTaken(result.day) || ResultOf(result.day))
        return false;
    PrefKeys::DailyScore.Set(std::max(0, result.score));
    PrefKeys::DailyLayers.Set(std::max(0, result.layers));
    PrefKeys::DailyStars.Set(std::clamp(result.stars, 0, 3));
    PrefKeys::DailyProfile.Set(result.profile);
    PrefKeys::DailyResultDay.Set(result.day.ToString());
    return true;
}

std::optional<DailyProgress::Result> DailyProgress::ResultOf(const CalendarDay& day) {
    if (StoredDay(PrefKeys::DailyResultDay) != day)
        return std::nullopt;
    Result r;
    r.day = day;
    r.score = PrefKeys::DailyScore.Get();
    r.layers = PrefKeys::DailyLayers.Get();
    r.stars = PrefKeys::DailyStars.Get();
    r.profile = PrefKeys::DailyProfile.Get();
    return r;
}

int DailyProgress::Streak(const CalendarDay& today) {
    const std::optional<CalendarDay> last = StoredDay(PrefKeys::DailyAttemptDay);
    // The stored count is not cleared by a missed day, so its age is judged here: last taken on
    // 2024-03-01, it still counts on 2024-03-02 and reads 0 on 2024-03-03.
    if (!last || (*last != today && *last != today.Previous()))
        return 0;
    return PrefKeys::DailyStreak.Get();
}

int DailyProgress::BestStreak() {
    return PrefKeys::DailyBestStreak.Get();
}

void DailyProgress::NoteGame(const Game& game) {
    PrefKeys::DailyGameAttempt.Set(game.attempt ? 1 : 0);
    // Written after the flag, because StoredGame takes the day's presence as the sign that a game
    // is noted.
    PrefKeys::DailyGameDay.Set(game.day.ToString());
}

std::optional<DailyProgress::Game> DailyProgress::StoredGame() {
    const std::optional<CalendarDay> day = StoredDay(PrefKeys::DailyGameDay);
    if (!day)
        return std::nullopt;
    return Game{*day, PrefKeys::DailyGameAttempt.Get() == 1};
}

void DailyProgress::ForgetGame() {
    // The day goes first, so StoredGame reports none from here on.
    PrefKeys::DailyGameDay.Delete();
    PrefKeys::DailyGameAttempt.Delete();
}

}  // namespace game
