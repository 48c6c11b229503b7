#pragma once
// On every cube: the skin it was made with, and its colour, which is the "_BaseColor" of the
// cube's own material instance.

#include <cstdint>
#include <glm/ext/vector_uint4_sized.hpp>

#include "platform/engine/Component.h"

namespace game {

// 8-bit RGBA colour of a piece or cube.
using Color32 = glm::u8vec4;

class BlockColor : public engine::Component {
  public:
    // Sets "_BaseColor" to the colour with each channel divided by 255.
    void setColor(Color32 color);
    // "_BaseColor" with each channel clamped to [0, 1], times 255, rounded. A cube without a
    // renderer reads as white.
    Color32 getColor() const;

    std::int32_t CustomizationSetNum = 0;
    std::int32_t CustomizationBlockNum = 0;
};

}  // namespace game
