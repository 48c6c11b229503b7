#pragma once
// What a piece is: an ordinary piece whose cubes enter the grid, or a bomb that explodes where it
// lands. The numbers are stored in saved games and must not change.

#include <cstdint>

namespace game {

enum class BlockType : std::int32_t { Block = 0, Bomb = 1 };

}  // namespace game
