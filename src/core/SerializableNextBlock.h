#pragma once
// The next-piece descriptor: which figure, type, skin and colour the coming piece has. Stored in
// saved games; the field order is part of that format and must not change.

#include <cstdint>

#include "core/BlockColor.h"
#include "core/BlockType.h"

namespace game {

struct SerializableNextBlock {
    SerializableNextBlock() = default;
    SerializableNextBlock(std::int32_t figureNum_, BlockType blockType_,
                          std::int32_t blockCustomizationSetNum, std::int32_t blockCustomizationNum,
                          bool colorizable_, Color32 color_)
        : figureNum(figureNum_),
          blockType(blockType_),
          BlockCustomizationSetNum(blockCustomizationSetNum),
          BlockCustomizationNum(blockCustomizationNum),
          colorizable(colorizable_),
          color(color_) {}

    std::int32_t figureNum = 0;  // not used for a bomb
    BlockType blockType = BlockType::Block;
    std::int32_t BlockCustomizationSetNum = 0;
    std::int32_t BlockCustomizationNum = 0;
    bool colorizable = false;
    Color32 color{0, 0, 0, 0};  // (0, 0, 0, 0) when not colorizable

    friend bool operator==(const SerializableNextBlock&, const SerializableNextBlock&) = default;
};

}  // namespace game
