#pragma once
// What a player has done with the daily wells, kept in the preference store: one scored attempt
// a day (the first daily game started that day; later games of the day are practice), the
// attempt's result once it is over, the streak of days in a row with an attempt and the best
// streak, and which day's well the stored daily game ("LevelSaveDaily") belongs to.
//
// Each value is its own write; the result's day is written last, so a result whose day is stored
// is whole even after a crash in the middle.

#include <optional>
#include <string>

#include "core/CalendarDay.h"

namespace game {

class DailyProgress {
  public:
    struct Result {
        CalendarDay day;
        int score = 0;
        int layers = 0;
        int stars = 0;
        std::string profile;  // the well's height profile as text (DailyShare::Profile)
    };

    // Whether the scored attempt of `day` has been taken.
    static bool AttemptTaken(const CalendarDay& day);
    // Takes the attempt of `day` and counts the day in the streak (a day after the last attempt
    // goes on with the streak, any other starts a new one). Nothing when it is already taken.
    static void TakeAttempt(const CalendarDay& day);
    // Stores the result of the attempt of `result.day` once: false, storing nothing, when that
    // day's attempt was not taken or already has its result.
    static bool Finish(const Result& result);
    // The stored result of the attempt of `day`, when it is over.
    static std::optional<Result> ResultOf(const CalendarDay& day);

    // Days in a row with an attempt, up to `today`; the streak still counts on the day after its
    // last attempt (today's may come yet) and is 0 once a day was missed.
    static int Streak(const CalendarDay& today);
    static int BestStreak();

    // The daily game stored under "LevelSaveDaily": its day and whether it is that day's attempt.
    struct Game {
        CalendarDay day;
        bool attempt = false;
    };
    static void NoteGame(const Game& game);
    static std::optional<Game> StoredGame();
    static void ForgetGame();
};

}  // namespace game
