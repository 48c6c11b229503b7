#pragma once
// The configuration of one level (planet): well size, clock, time bonus, star scores and money
// factor. Authored in data/levels/<Scene>.json and read-only while the level runs.

#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

// The authored values of a level, as read from its file.
struct LevelSettingData {
    std::string scene;
    glm::ivec3 fieldSize{6, 15, 6};
    float moneyBonusMultiplier = 1.0f;
    std::int32_t startTime = 120;
    float layerTimeBonus = 10.0f;
    std::vector<float> starsHighscore{0.0f, 0.0f, 0.0f};
    // Values the level scene authors on its other components.
    float speedFall = 3.0f;      // initial fall speed of the first piece
    float cameraHeight = 10.0f;  // height of the camera when the level opens
};

class LevelSetting : public engine::Component {
  public:
    void Apply(const LevelSettingData& data);

    glm::ivec3 FieldSize() const { return fieldSize; }
    float MoneyBonusMultiplier() const { return moneyBonusMultiplier; }

    glm::ivec3 fieldSize{6, 15, 6};
    float moneyBonusMultiplier = 1.0f;
    std::int32_t startTime = 120;
    float layerTimeBonus = 10.0f;
    std::vector<float> starsHighscore{0.0f, 0.0f, 0.0f};
};

}  // namespace game
