#pragma once
// The well of one day, the same for every player: its planet and the seed of its pieces follow
// from the date alone. The planets take turns day by day in shop order, whatever a player has
// opened; the seed mixes the day's number, so neighbouring days share nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "core/CalendarDay.h"

namespace game {

struct DailyWell {
    CalendarDay day;
    std::string planet;  // scene name of the day's planet; empty without planets
    std::uint32_t seed = 0;

    // The well of `day` among `planets` (scene names in shop order).
    static DailyWell Of(const CalendarDay& day, const std::vector<std::string>& planets);
    // The well of `day` among the planets of the authored data that can be played.
    static DailyWell Of(const CalendarDay& day);
    static std::uint32_t SeedOf(const CalendarDay& day);
};

}  // namespace game
