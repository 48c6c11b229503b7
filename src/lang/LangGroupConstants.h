#pragma once
// Names of the groups of the language file.

namespace game {

struct LangGroupConstants {
    static constexpr const char* Boosts = "Boosts";
    static constexpr const char* PlanetShop = "PlanetShop";
    static constexpr const char* Tooltips = "Tooltips";
    static constexpr const char* Tutorial = "Tutorial";
    static constexpr const char* Menu = "Menu";
    // The planets' titles, by the "nameKey" of their level files.
    static constexpr const char* Planets = "Planets";
    // The skin sets' titles, by the "name" of each set of data/skins.json.
    static constexpr const char* Skins = "Skins";
};

}  // namespace game
