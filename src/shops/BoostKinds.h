#pragma once
// Every boost the game knows, once: its name (BoostNameConstants, as authored in
// data/boosts.json and stored in "BoostsSave"), whether it is levelled, and what a consumable
// does in play. The catalogue checks its file against this table; the level's boost controller
// finds the effect of a press here by the boost's uniqName, wherever the boost stands in the
// catalogue. A levelled boost has no effect of its own: the game reads its level by name where
// it counts (the bomb's radius, the magnet's strength, the money multiplier, the uses and kinds
// in a game), so the catalogue must hold every levelled boost of the table.

#include <span>
#include <string_view>

namespace game {

class BoostController;

class BoostKinds {
  public:
    struct Kind {
        const char* name;
        bool levelled;
        // A consumable's effect in play; none for one without an effect (a press spends a unit
        // and counts a use, and nothing else happens).
        void (*apply)(BoostController& boosts) = nullptr;
        // Whether the effect can be applied now; when not, the press is refused and nothing is
        // spent. None: always.
        bool (*ready)(const BoostController& boosts) = nullptr;
    };

    // The kind named `name` exactly, or null when the game knows no such boost.
    static const Kind* Find(std::string_view name);
    // Every kind, in the order of the table.
    static std::span<const Kind> All();
};

}  // namespace game
