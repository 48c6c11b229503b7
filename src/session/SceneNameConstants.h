#pragma once
// Scene names. Level names are also part of per-level preference keys, so they must not change.

namespace game {

struct SceneNameConstants {
    static constexpr const char* Zero = "0";  // the opening scene; nothing loads it by name
    static constexpr const char* FirstLevel = "Earth2";
    static constexpr const char* Earth = "Earth2";
    static constexpr const char* Tower = "Tower";
    static constexpr const char* TrappistH = "TrappistH";
    static constexpr const char* BlockShop = "BlockShop";
    static constexpr const char* PlanetShop = "PlanetShop";
    static constexpr const char* BoostShop = "BoostShop";
};

}  // namespace game
