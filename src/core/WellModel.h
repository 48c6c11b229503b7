#pragma once
// A plain occupancy grid of an X × Y × Z well: which cells hold a cube, and nothing else. The
// bot plans on copies of it; the well's rules (WellRules) read it as they read the field's grid.

#include <cstdint>
#include <vector>

namespace game {

class WellModel {
  public:
    WellModel() = default;
    WellModel(int x, int y, int z)
        : x_(x), y_(y), z_(z), cells_(static_cast<size_t>(x) * y * z, 0) {}

    int X() const { return x_; }
    int Y() const { return y_; }
    int Z() const { return z_; }
    bool InBounds(int i, int j, int k) const {
        return i >= 0 && i < x_ && j >= 0 && j < y_ && k >= 0 && k < z_;
    }
    // Cells outside the grid read as empty and are never written.
    bool Occupied(int i, int j, int k) const {
        return InBounds(i, j, k) && cells_[Index(i, j, k)] != 0;
    }
    void Set(int i, int j, int k, bool occupied) {
        if (InBounds(i, j, k))
            cells_[Index(i, j, k)] = occupied ? 1 : 0;
    }
    // Column-major: the cells of one column (i, k) are Z apart, its layers in order.
    size_t Index(int i, int j, int k) const { return static_cast<size_t>((i * y_ + j) * z_ + k); }
    // The cell at an Index, for scans over the whole grid.
    bool OccupiedAt(size_t index) const { return cells_[index] != 0; }

  private:
    int x_ = 0, y_ = 0, z_ = 0;
    std::vector<std::uint8_t> cells_;
};

}  // namespace game
