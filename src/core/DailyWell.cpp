#include "core/DailyWell.h"

#include "core/AuthoredData.h"

namespace game {

std::uint32_t DailyWell::SeedOf(const CalendarDay& day) {
    // SplitMix64 of the day's number, folded to 32 bits.
    std::uint64_t z = static_cast<std::uint64_t>(day.DayNumber()) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<std::uint32_t>(z ^ (z >> 32));
}

DailyWell DailyWell::Of(const CalendarDay& day, const std::vector<std::string>& planets) {
    DailyWell w;
    w.day = day;
    w.seed = SeedOf(day);
    if (!planets.empty()) {
        const auto n = static_cast<std::int64_t>(planets.size());
        w.planet = planets[static_cast<size_t>(((day.DayNumber() % n) + n) % n)];
    }
    return w;
}

DailyWell DailyWell::Of(const CalendarDay& day) {
    // A planet that is still to come (not "enabled") is not played yet, not even as the day's.
    std::vector<std::string> playable;
    for (const LevelInShop& planet : AuthoredData::Planets().levels)
        if (planet.enabled)
            playable.push_back(planet.sceneName);
    return Of(day, playable);
}

}  // namespace game
