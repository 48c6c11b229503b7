#pragma once
// A day of the calendar (proleptic Gregorian, years 1970 to 9999), as the daily well counts days:
// in UTC, so that every player on Earth is on the same day at the same moment. "Today" comes from
// the system clock unless a run pins it (--date, and tests that step over midnight).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

struct CalendarDay {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    // "YYYY-MM-DD" naming a day that exists (2024-02-29 does, 2023-02-29 does not); anything
    // else, nullopt.
    static std::optional<CalendarDay> Parse(std::string_view text);
    // The day `days` after 1970-01-01 (clamped to the years above).
    static CalendarDay FromDayNumber(std::int64_t days);
    // Days since 1970-01-01.
    std::int64_t DayNumber() const;
    // "YYYY-MM-DD".
    std::string ToString() const;
    // The day before and the day after.
    CalendarDay Previous() const { return FromDayNumber(DayNumber() - 1); }
    CalendarDay Next() const { return FromDayNumber(DayNumber() + 1); }

    // The day it is now in UTC, or the pinned day.
    static CalendarDay Today();
    // Pins "today" (nullopt: the system clock again). Reset with every test.
    static void Pin(std::optional<CalendarDay> day);
    static bool pinned();

    friend auto operator<=>(const CalendarDay&, const CalendarDay&) = default;
};

}  // namespace game
