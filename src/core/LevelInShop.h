#pragma once
// One planet of the game, as its level file data/levels/<sceneName>.json describes it: the
// level setting, what the planet shop shows and asks, and everything else that differs from
// planet to planet (sky, music, scenery, leaderboard). Read-only once loaded.

#include <cstdint>
#include <string>

#include "core/LevelSetting.h"
#include "core/PlanetMood.h"

namespace game {

struct LevelInShop {
    // Id of the planet's title in the language file's group "Planets".
    std::string nameKey;
    // The level scene; also part of the planet's preference keys, so it never changes.
    std::string sceneName;
    // Money that opens the planet in the shop.
    std::int32_t price = 0;
    // Record needed on the planet before it in shop order.
    std::int32_t openRecord = 0;
    // False: announced in the shop, but it cannot be opened yet.
    bool enabled = true;
    // Place in the planet shop: the lowest comes first.
    std::int32_t order = 0;
    LevelSettingData levelSetting;
    // The figure set: data/figures/<figureSet>.json.
    std::string figureSet;
    // The planet's music track, a WAV file below the data folder; empty: none of its own.
    std::string music;
    // Which scenery builder makes the world around the well.
    std::string scenery;
    // The games-service leaderboard of the planet's records.
    std::string leaderboard;
    PlanetMood mood;
};

}  // namespace game
