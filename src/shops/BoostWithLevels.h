#pragma once
// A levelled boost: bought level by level; its level is what the game reads (blast radius, cubes
// the magnet lifts, uses per game, kinds in play), or what raises the money multiplier.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shops/BoostItem.h"
#include "shops/BoostLevel.h"

namespace game {

class BoostWithLevels : public BoostItem {
  public:
    std::shared_ptr<BoostItem> Clone() const override;
    // From another levelled boost: name and level; from any other class: nothing.
    void CopyOnlySerialized(const BoostItem& from) override;
    std::string_view TypeName() const override { return "BoostWithLevels"; }

    // The highest level: the number of level entries.
    std::int32_t MaxLevel() const { return static_cast<std::int32_t>(boostLevels.size()); }
    // The value the shop shows for `level`: offsetValue + divider x level.
    float ShownValue(std::int32_t level) const;
    // The price of the next level, or nothing at the highest level.
    std::optional<std::int32_t> NextLevelPrice() const;

    // Levels bought so far, 0 to MaxLevel(). Stored.
    std::int32_t currentLevel = 0;
    // Value shown for level 0 (display only). Not stored.
    float offsetValue = 0.0f;
    // One entry per level that can be bought, in order. Not stored.
    std::vector<BoostLevel> boostLevels;
    // Value added per level. Not stored.
    float divider = 1.0f;
    // Put in front of the next level's value on the shop's upgrade button ("+", "x"). Not stored.
    std::string symbolBeforNumber;
};

}  // namespace game
