#pragma once
// A running game of one level, as it is saved: score, camera, the falling piece, the counters and
// clock of the field, the next-piece descriptor and every cube in the well. The field order is
// the order of the members in the stored text and must not change; add new fields only at the
// end.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/BlockColor.h"
#include "core/SerializableNextBlock.h"
#include "persistence/SerializableBlock.h"

namespace game {

struct GameState {
    void AddItem(SerializableBlock item) { Items.push_back(std::move(item)); }

    float Score = 0.0f;
    // The camera's turn as Euler degrees (0, turn, 0).
    glm::vec3 CameraRot{0.0f};
    // World position of the camera rig (the node that moves up and down with the stack).
    glm::vec3 CameraPos{0.0f};
    float SpeedFall = 0.0f;
    bool stopPosPassed = false;
    glm::vec3 BlockPosition{0.0f};
    Color32 BlockColor{0, 0, 0, 0};
    // The falling piece's template name followed by "(Clone)", e.g. "Tee4(Clone)".
    std::string BlockName;
    std::int32_t filledLayer = 0;
    std::int32_t blocksLowered = 0;
    float moneyReceived = 0.0f;
    float timeToEnd = 0.0f;
    std::int32_t BlockCustomizationSetNum = 0;
    std::int32_t BlockCustomizationNum = 0;
    glm::quat BlockRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Always written as false and never read.
    bool Turbo = false;
    SerializableNextBlock nextBlock;
    std::vector<SerializableBlock> Items;
};

}  // namespace game
