/*
 * Converts between "YYYY-MM-DD" text, year-month-day fields and a count of days since 1970-01-01.
 * Stepping to a neighbouring day goes through the count, so month ends and leap years need no
 * cases of their own. Parse and FromDayNumber both keep to the years 1970 to 9999, the first by
 * refusing, the second by clamping. Today reads the shared pinned day before the system clock.
 */
#include "core/CalendarDay.h"

#include <fmt/format.h>
#include <algorithm>
#include <charconv>
#include <ctime>

#include "platform/engine/Globals.h"

namespace game {

namespace {

constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;

std::optional<CalendarDay> g_pinned;
const engine::GlobalState kPinned(engine::GlobalScope::Process, [] { g_pinned.reset(); });

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

// Days since 1970-01-01 of a civil date, and back: the era arithmetic of the proleptic Gregorian
// calendar (400-year cycles of 146097 days), exact for every day of the years above.
std::int64_t DaysFromCivil(int y, int m, int d) {
    // Years here begin in March, so a leap day falls at the year's end; January and February
    // belong to the year before. 1970-01-01 becomes day 306 of 1969, in all 719468, hence result
    // 0.
    y -= m <= 2;
    const std::int64_t era = y / 400;
    const int yoe = y - static_cast<int>(era) * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CalendarDay CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = z / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // Takes out the leap days before dividing; the last term keeps day 146096, the cycle's final
    // leap day, in year 399 instead of 400.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    CalendarDay out;
    out.day = doy - (153 * mp + 2) / 5 + 1;
    out.month = mp < 10 ? mp + 3 : mp - 9;
    out.year = static_cast<int>(yoe + era * 400) + (out.month <= 2);
    return out;
}

bool Digits(std::string_view text, int& out) {
    // from_chars alone would stop at the first non-digit and accept "1x" as 1.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    return std::from_chars(text.data(), text.data() + text.size(), out).ec == std::errc();
}

}  // namespace

std::optional<CalendarDay> CalendarDay::Parse(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    CalendarDay d;
    if (!Digits(text.substr(0, 4), d.year) || !Digits(text.substr(5, 2), d.month) ||
        !Digits(text.substr(8, 2), d.day))
        return std::nullopt;
    // The month is checked before DaysIn, which indexes its table with it.
    if (d.year < kFirstYear || d.year > kLastYear || d.month < 1 || d.month > 12 || d.day < 1 ||
        d.day > DaysIn(d.year, d.month))
        return std::nullopt;
    return d;
}

CalendarDay CalendarDay::FromDayNumber(std::int64_t days) {
    static const std::int64_t kFirst = DaysFromCivil(kFirstYear, 1, 1);
    static const std::int64_t kLast = DaysFromCivil(kLastYear, 12, 31);
    // At either end a step stays put: the day before 1970-01-01 is 1970-01-01.
    return CivilFromDays(std::clamp(days, kFirst, kLast));
}

std::int64_t CalendarDay::DayNumber() const {
    return DaysFromCivil(year, month, day);
}

std::string CalendarDay::ToString() const {
    // Zero padding gives the fixed width Parse demands.
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

CalendarDay CalendarDay::Today() {
    if (g_pinned)
        return *g_pinned;
    const std::int64_t seconds = static_cast<std::int64_t>(std::time(nullptr));
    // Whole days of UTC; a clock before 1970 counts as its first day.
    return FromDayNumber(seconds >= 0 ? seconds / 86400 : 0);
}

void CalendarDay::Pin(std::optional<CalendarDay> day) {
    g_pinned = day;
}

bool CalendarDay::pinned() {
    return g_pinned.has_value();
}

}  // namespace game
