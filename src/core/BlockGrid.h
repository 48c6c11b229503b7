#pragma once
// The well's content: X × Y × Z cells, each empty or referring to the node of a fixed cube.
// Cell (i, j, k) holds a cube centred at (i + 0.5, j, k + 0.5); j is the layer, (i, k) the
// column. A reference reads as empty once its cube has been destroyed. Indices outside the grid
// read as empty and are never written.

#include <glm/vec3.hpp>
#include <vector>

#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class BlockGrid {
  public:
    BlockGrid() = default;
    BlockGrid(int x, int y, int z);

    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }
    glm::ivec3 size() const { return {x_, y_, z_}; }
    int cellCount() const { return x_ * y_ * z_; }

    bool InBounds(int i, int j, int k) const {
        return i >= 0 && i < x_ && j >= 0 && j < y_ && k >= 0 && k < z_;
    }
    engine::Node* Get(int i, int j, int k) const {
        return InBounds(i, j, k) ? cells_[Index(i, j, k)].get() : nullptr;
    }
    bool Occupied(int i, int j, int k) const { return Get(i, j, k) != nullptr; }
    void Set(int i, int j, int k, engine::Node* cube);
    void Clear(int i, int j, int k) { Set(i, j, k, nullptr); }
    // Some cell of layer j holds a cube.
    bool LayerOccupied(int j) const;
    // Number of occupied cells.
    int Count() const;

  private:
    // Layer-major, so that one layer is one contiguous run of cells.
    int Index(int i, int j, int k) const { return (j * x_ + i) * z_ + k; }

    int x_ = 0, y_ = 0, z_ = 0;
    std::vector<engine::Ref<engine::Node>> cells_;
};

}  // namespace game
