#pragma once
// One level a levelled boost can be bought to: entry k of a boost's level list takes it from
// level k to level k + 1. Authored data, read-only at run time.

#include <cstdint>

namespace game {

struct BoostLevel {
    // Price of buying this level, in whole money units.
    std::int32_t price = 0;
};

}  // namespace game
