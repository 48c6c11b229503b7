#pragma once
// The names of the boosts. They are stored in the player's boost document and looked up by the
// game: never rename one. What each is and does is in the table of BoostKinds.

namespace game {

struct BoostNameConstants {
    // Consumable: turns the falling piece into a bomb.
    static constexpr const char* Bomb = "Bomb";
    // Levelled: the bomb's blast radius in cells.
    static constexpr const char* BombUpdater = "BombUpdate";
    // Levelled: boost uses allowed in one game of a level.
    static constexpr const char* BoostCountInGame = "BoostCountInGame";
    // Levelled: consumables that may be selected at once (boost buttons in play).
    static constexpr const char* BoostsTypeInGame = "BoostsTypeInGame";
    // Consumable: lifts the top cubes off every column.
    static constexpr const char* Magnet = "Magnet";
    // Levelled: cubes the magnet lifts from each column.
    static constexpr const char* MagnetUpdate = "MagnetUpdate";
    // Levelled: raises the session's money multiplier by divider x level.
    static constexpr const char* MoneyMultiplier = "MoneyMultiplier";
    // A name with no effect anywhere in the game; kept so a stored document naming it reads.
    static constexpr const char* Phantom = "Phantom";
};

}  // namespace game
