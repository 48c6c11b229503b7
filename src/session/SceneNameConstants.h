#pragma once
// Scene names. Level names are also part of per-level preference keys, so they must not change.
// The planets themselves - which level scenes exist, in which order - are the level files of
// data/levels/ (AuthoredData::Planets()); the planet names here are only names.

#include <string_view>

#include "core/PrefKeys.h"

namespace game {

struct SceneNameConstants {
    static constexpr const char* Zero = "0";  // the opening scene; nothing loads it by name
    // The level a new player starts on.
    static constexpr std::string_view FirstLevel = PrefKeys::FirstLevel;
    static constexpr const char* Earth = "Earth2";
    static constexpr const char* Tower = "Tower";
    static constexpr const char* TrappistH = "TrappistH";
    static constexpr const char* BlockShop = "BlockShop";
    static constexpr const char* PlanetShop = "PlanetShop";
    static constexpr const char* BoostShop = "BoostShop";
    // The daily well: the level of the day's planet, with pieces that follow from the day.
    static constexpr const char* Daily = "Daily";
};

}  // namespace game
