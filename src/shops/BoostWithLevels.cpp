/*
 * Copies a levelled boost whole or only its stored part, and works out its shown value and next
 * price.
 */
#include "shops/BoostWithLevels.h"

namespace game {

std::shared_ptr<BoostItem> BoostWithLevels::Clone() const {
    return std::make_shared<BoostWithLevels>(*this);
}

void BoostWithLevels::CopyOnlySerialized(const BoostItem& from) {
    const auto* stored = dynamic_cast<const BoostWithLevels*>(&from);
    if (!stored)
        return;
    uniqName = stored->uniqName;
    currentLevel = stored->currentLevel;
}

float BoostWithLevels::ShownValue(std::int32_t level) const {
    return offsetValue + divider * static_cast<float>(level);
}

std::optional<std::int32_t> BoostWithLevels::NextLevelPrice() const {
    if (currentLevel < 0 || currentLevel >= MaxLevel())
        return std::nullopt;
    // The level reached is also the index of the next entry: at level 2, boostLevels[2] holds the
    // price of level 3.
    return boostLevels[static_cast<size_t>(currentLevel)].price;
}

}  // namespace game
