/*
 * Copies a level's authored values into the component, leaving out the scene name, fall speed and
 * camera height.
 */
#include "core/LevelSetting.h"

namespace game {

void LevelSetting::Apply(const LevelSettingData& data) {
    fieldSize = data.fieldSize;
    moneyBonusMultiplier = data.moneyBonusMultiplier;
    startTime = data.startTime;
    layerTimeBonus = data.layerTimeBonus;
    starsHighscore = data.starsHighscore;
}

}  // namespace game
