#pragma once
// One cube lying in the well, as a saved game records it. The field order is the order of the
// members in the stored text and must not change; add new fields only at the end.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>

#include "core/BlockColor.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

struct SerializableBlock {
    SerializableBlock() = default;
    SerializableBlock(std::string name_, glm::vec3 position_, glm::quat rotation_,
                      glm::vec3 placeInArray_, Color32 color_, std::int32_t customizationSetNum_,
                      std::int32_t customizationBlockNum_)
        : name(std::move(name_)),
          position(position_),
          rotation(rotation_),
          placeInArray(placeInArray_),
          color(color_),
          customizationSetNum(customizationSetNum_),
          customizationBlockNum(customizationBlockNum_) {}

    // The cube a restore made from this record. Stored as {"instanceID":0}, never read back.
    engine::Ref<engine::Node> inst;
    // "Box" when saved; a restore makes every cube from "Box" whatever it says.
    std::string name;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The cell (i, j, k) of the grid, as whole numbers.
    glm::vec3 placeInArray{0.0f};
    Color32 color{0, 0, 0, 0};
    std::int32_t customizationSetNum = 0;
    std::int32_t customizationBlockNum = 0;
};

}  // namespace game
