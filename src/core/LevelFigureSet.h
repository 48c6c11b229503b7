#pragma once
// The figures of one level: piece templates with the number of landed pieces from which each
// may be drawn. A figure's number is its position in the list.

#include <vector>

#include "platform/engine/Resources.h"

namespace game {

struct Figure {
    const engine::Prefab* prefab = nullptr;
    // Drawn only once this many pieces have landed in the game.
    float minBlocksLowered = 0.0f;
};

struct LevelFigureSet {
    std::vector<Figure> blockFigures;
};

}  // namespace game
