#include "core/DailyProgress.h"

#include <algorithm>

#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"

namespace game {

using engine::Prefs;

std::optional<CalendarDay> DailyProgress::StoredDay(std::string_view key) {
    const std::optional<std::string> text = Prefs::GetString(key);
    if (!text)
        return std::nullopt;
    std::optional<CalendarDay> day = CalendarDay::Parse(*text);
    if (!day)
        engine::Log::Warning("Preference \"{}\" = \"{}\" is no day (YYYY-MM-DD); read as none", key,
                             *text);
    return day;
}

bool DailyProgress::AttemptTaken(const CalendarDay& day) {
    return StoredDay(PrefKeys::DailyAttemptDay) == day;
}

void DailyProgress::TakeAttempt(const CalendarDay& day) {
    const std::optional<CalendarDay> last = StoredDay(PrefKeys::DailyAttemptDay);
    if (last == day)
        return;
    const int before = std::max(0, PrefKeys::GetIntOrDefault(PrefKeys::DailyStreak));
    const int streak = last && *last == day.Previous() ? before + 1 : 1;
    Prefs::SetInt(PrefKeys::DailyStreak, streak);
    if (streak > PrefKeys::GetIntOrDefault(PrefKeys::DailyBestStreak))
        Prefs::SetInt(PrefKeys::DailyBestStreak, streak);
    Prefs::SetString(PrefKeys::DailyAttemptDay, day.ToString());
}

bool DailyProgress::Finish(const Result& result) {
    if (!AttemptTaken(result.day) || ResultOf(result.day))
        return false;
    Prefs::SetInt(PrefKeys::DailyScore, std::max(0, result.score));
    Prefs::SetInt(PrefKeys::DailyLayers, std::max(0, result.layers));
    Prefs::SetInt(PrefKeys::DailyStars, std::clamp(result.stars, 0, 3));
    Prefs::SetString(PrefKeys::DailyProfile, result.profile);
    Prefs::SetString(PrefKeys::DailyResultDay, result.day.ToString());
    return true;
}

std::optional<DailyProgress::Result> DailyProgress::ResultOf(const CalendarDay& day) {
    if (StoredDay(PrefKeys::DailyResultDay) != day)
        return std::nullopt;
    Result r;
    r.day = day;
    r.score = std::max(0, PrefKeys::GetIntOrDefault(PrefKeys::DailyScore));
    r.layers = std::max(0, PrefKeys::GetIntOrDefault(PrefKeys::DailyLayers));
    r.stars = std::clamp(PrefKeys::GetIntOrDefault(PrefKeys::DailyStars), 0, 3);
    r.profile = PrefKeys::GetStringOrDefault(PrefKeys::DailyProfile);
    return r;
}

int DailyProgress::Streak(const CalendarDay& today) {
    const std::optional<CalendarDay> last = StoredDay(PrefKeys::DailyAttemptDay);
    if (!last || (*last != today && *last != today.Previous()))
        return 0;
    return std::max(0, PrefKeys::GetIntOrDefault(PrefKeys::DailyStreak));
}

int DailyProgress::BestStreak() {
    return std::max(0, PrefKeys::GetIntOrDefault(PrefKeys::DailyBestStreak));
}

void DailyProgress::NoteGame(const Game& game) {
    Prefs::SetInt(PrefKeys::DailyGameAttempt, game.attempt ? 1 : 0);
    Prefs::SetString(PrefKeys::DailyGameDay, game.day.ToString());
}

std::optional<DailyProgress::Game> DailyProgress::StoredGame() {
    const std::optional<CalendarDay> day = StoredDay(PrefKeys::DailyGameDay);
    if (!day)
        return std::nullopt;
    return Game{*day, PrefKeys::GetIntOrDefault(PrefKeys::DailyGameAttempt) == 1};
}

void DailyProgress::ForgetGame() {
    Prefs::DeleteKey(PrefKeys::DailyGameDay);
    Prefs::DeleteKey(PrefKeys::DailyGameAttempt);
}

}  // namespace game
