/*
 * Keeps the cells in one flat array and answers occupancy questions by scanning it.
 */
#include "core/BlockGrid.h"

#include <algorithm>

#include "platform/engine/Node.h"

namespace game {

// Negative sizes become 0, giving an empty grid; cells_ is sized from the clamped members, so it
// must stay declared after them.
BlockGrid::BlockGrid(int x, int y, int z)
    : x_(std::max(0, x)),
      y_(std::max(0, y)),
      z_(std::max(0, z)),
      cells_(static_cast<size_t>(x_) * y_ * z_) {}

void BlockGrid::Set(int i, int j, int k, engine::Node* cube) {
    if (InBounds(i, j, k))
        cells_[Index(i, j, k)] = engine::Ref<engine::Node>(cube);
}

bool BlockGrid::LayerOccupied(int j) const {
    if (j < 0 || j >= y_)
        return false;
    // In a 5 x 12 x 4 grid, layer 2 is cells 40 to 59.
    const auto first = cells_.begin() + static_cast<long>(j) * x_ * z_;
    return std::any_of(first, first + x_ * z_, [](const auto& c) { return c.get() != nullptr; });
}

int BlockGrid::Count() const {
    return static_cast<int>(std::count_if(cells_.begin(), cells_.end(),
                                          [](const auto& c) { return c.get() != nullptr; }));
}

}  // namespace game
