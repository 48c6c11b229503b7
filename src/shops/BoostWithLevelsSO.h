#pragma once
// The asset of a levelled boost.

#include "shops/BoostItemSO.h"
#include "shops/BoostWithLevels.h"

namespace game {

class BoostWithLevelsSO : public BoostItemSO {
  public:
    std::shared_ptr<BoostItem> CloneItem() const override { return boostWithLevels.Clone(); }

    BoostWithLevels boostWithLevels;
};

}  // namespace game
