#pragma once
// The sound effects the game plays, by their position in the effect catalogue. The numbers are
// the catalogue's order: add new effects at the end and never reorder (the audio subsystem
// builds the catalogue in this order, and a test checks each name against its number).

#include <string_view>

namespace game {

enum class SoundEffect : int {
    Multiplier = 0,    // the "X" multiplier text after a multi-layer clear
    PlanetBought = 1,  // a planet is opened in the planet shop
    LayerClear = 2,    // once per cleared layer
    Explosion = 3,     // a bomb explodes
    Magnet = 4,        // the magnet lifts the top cubes
    Star = 5,          // a star pops in on the game-over screen
    Whoosh = 6,        // a panel or the chest swings
    Land = 7,          // a piece lands
    Tick = 8,          // the clock's last seconds
    Refuse = 9,        // a refused action (no money, not available, nothing to share...)
    Click = 10,        // an ordinary button press
    Pop = 11,          // a small reveal
    Coin = 12,         // a consumable boost is bought (played at volume 0.7)
    LevelUp = 13,      // a boost level is bought
    Press = 14,        // an owned skin set is chosen (also reached by name, below)
    NoMoney = 15,      // not enough money for a skin set
    Buy = 16,          // a skin set is bought
};

// Effects reached by name: the block-skin shop's three sounds.
struct SoundEffectName {
    static constexpr std::string_view Press = "Press";      // an owned skin set is chosen
    static constexpr std::string_view NoMoney = "NoMoney";  // not enough money for a skin set
    static constexpr std::string_view Buy = "Buy";          // a skin set is bought
};

}  // namespace game
