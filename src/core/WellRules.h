#pragma once
// The rules of the well, written once: may a piece move, how it turns with the wall kick, where
// each of its cubes would land, which layers are full. Everything that asks "would this piece
// fit" asks here - the field for the falling piece, the bot for every placement it plans - so the
// two can never disagree.
//
// Pure: a grid of occupied cells and a piece of whole-cell cube offsets (PieceModel), no scene
// objects. The grid is any type with X(), Y(), Z() and Occupied(i, j, k), where cells outside
// the grid read as empty: the field's BlockGrid and the bot's WellModel.
//
// Geometry: cube centres have half-integer x and z and are inside the side walls when
// 0 < x < X and 0 < z < Z; a cube's cell is the truncation of its centre.

#include <concepts>
#include <glm/vec3.hpp>
#include <vector>

#include "core/GridMath.h"
#include "core/PieceModel.h"

namespace game {

template <typename G>
concept WellGrid = requires(const G& g, int i) {
    { g.X() } -> std::convertible_to<int>;
    { g.Y() } -> std::convertible_to<int>;
    { g.Z() } -> std::convertible_to<int>;
    { g.Occupied(i, i, i) } -> std::convertible_to<bool>;
};

class WellRules {
  public:
    // Quarter turns about the world axes through the root, numbered as the falling-piece
    // controller's turn actions.
    enum Turn : int {
        PlusX = 0,   // +90° about x: +y goes to +z
        MinusX = 1,  // -90° about x
        MinusZ = 2,  // -90° about z
        PlusZ = 3,   // +90° about z: +x goes to +y
    };

    // A cube offset after a quarter turn.
    static glm::ivec3 TurnOffset(const glm::ivec3& d, int turn) {
        switch (turn) {
            case PlusX:
                return {d.x, -d.z, d.y};
            case MinusX:
                return {d.x, d.z, -d.y};
            case MinusZ:
                return {d.y, -d.x, d.z};
            default:
                return {-d.y, d.x, d.z};
        }
    }

    // May the piece move by (dx, 0, dz) cells? Every cube centre must stay inside the side
    // walls, and a cube whose centre is below layer Y - 1 needs the cell of its own layer and
    // the one above free: a falling cube overlaps both. Cubes at Y - 1 or higher are not tested
    // against the grid.
    template <WellGrid G>
    static bool CanMove(const G& g, const PieceModel& p, int dx, int dz) {
        const float fx = static_cast<float>(dx), fz = static_cast<float>(dz);
        const float X = static_cast<float>(g.X()), Z = static_cast<float>(g.Z());
        for (size_t k = 0; k < p.offsets.size(); ++k) {
            const glm::vec3 c = p.Cube(k);
            if (c.x + fx < 0.0f || c.x + fx > X || c.z + fz < 0.0f || c.z + fz > Z)
                return false;
        }
        for (size_t k = 0; k < p.offsets.size(); ++k) {
            const glm::vec3 c = p.Cube(k);
            if (!(c.y < static_cast<float>(g.Y() - 1)))
                continue;
            const int i = Trunc(c.x + fx), j = Trunc(c.y), kk = Trunc(c.z + fz);
            if (g.Occupied(i, j, kk) || g.Occupied(i, j + 1, kk))
                return false;
        }
        return true;
    }

    // Moves the piece by (dx, 0, dz) cells, unchecked.
    static void Move(PieceModel& p, int dx, int dz) {
        p.root.x += static_cast<float>(dx);
        p.root.z += static_cast<float>(dz);
    }

    // Turns the piece with the wall kick: the first cube (in order) that sticks out of a side
    // wall moves the whole piece one cell back along that axis. The turn is refused when a cube
    // is then still outside the walls, a whole cell or more below the floor, or (below layer Y)
    // in an occupied cell of its own layer; the layer above is not tested here. Refused, or a
    // piece that may not turn: false and the piece is unchanged.
    template <WellGrid G>
    static bool TurnWithKick(const G& g, PieceModel& p, int turn) {
        if (!p.rotatable)
            return false;
        const float X = static_cast<float>(g.X()), Z = static_cast<float>(g.Z());
        thread_local std::vector<glm::ivec3> turned;
        turned.resize(p.offsets.size());
        for (size_t k = 0; k < p.offsets.size(); ++k)
            turned[k] = TurnOffset(p.offsets[k], turn);
        glm::vec3 shift(0.0f);
        for (const glm::ivec3& o : turned) {
            const glm::vec3 c = p.root + glm::vec3(o);
            if (c.x < 0.0f)
                shift = {1, 0, 0};
            else if (c.x >= X)
                shift = {-1, 0, 0};
            else if (c.z < 0.0f)
                shift = {0, 0, 1};
            else if (c.z >= Z)
                shift = {0, 0, -1};
            if (shift != glm::vec3(0.0f))
                break;
        }
        const glm::vec3 root = p.root + shift;
        for (const glm::ivec3& o : turned) {
            const glm::vec3 c = root + glm::vec3(o);
            if (c.x < 0.0f || c.x >= X || c.z < 0.0f || c.z >= Z || c.y <= -1.0f)
                return false;
            const int j = Trunc(c.y);
            if (j < g.Y() && g.Occupied(Trunc(c.x), j, Trunc(c.z)))
                return false;
        }
        p.root = root;
        p.offsets.assign(turned.begin(), turned.end());
        return true;
    }

    // The highest occupied layer of column (i, k) at or below `fromLayer` (at most Y - 1), or
    // -1 when there is none.
    template <WellGrid G>
    static int ColumnTop(const G& g, int i, int k, int fromLayer) {
        for (int r = fromLayer < g.Y() - 1 ? fromLayer : g.Y() - 1; r >= 0; --r)
            if (g.Occupied(i, r, k))
                return r;
        return -1;
    }

    // The layer a cube centred at `c` comes to rest in if it drops straight down its column:
    // one above the highest occupied cell at or below its own layer, or 0. The scan starts at
    // the cube's own layer, so a cube moved under an overhang lands in the hollow beneath it.
    template <WellGrid G>
    static int LandingRow(const G& g, const glm::vec3& c) {
        return ColumnTop(g, Trunc(c.x), Trunc(c.z), Trunc(c.y)) + 1;
    }

    // The landing row of every cube of the piece, in cube order.
    template <WellGrid G>
    static void LandingRows(const G& g, const PieceModel& p, std::vector<int>& rows) {
        rows.resize(p.offsets.size());
        for (size_t k = 0; k < p.offsets.size(); ++k)
            rows[k] = LandingRow(g, p.Cube(k));
    }

    // Every cell of layer j holds a cube (a layer outside the grid, or of an empty well, is
    // never full).
    template <WellGrid G>
    static bool LayerFull(const G& g, int j) {
        if (j < 0 || j >= g.Y() || g.X() * g.Z() == 0)
            return false;
        for (int i = 0; i < g.X(); ++i)
            for (int k = 0; k < g.Z(); ++k)
                if (!g.Occupied(i, j, k))
                    return false;
        return true;
    }

    // The full layers, from the top down: clearing them all at once is one clear of that many
    // layers. Returns how many were found (at most `capacity`).
    template <WellGrid G>
    static int FullLayers(const G& g, int* layers, int capacity) {
        int n = 0;
        for (int a = g.Y() - 1; a >= 0 && n < capacity; --a)
            if (LayerFull(g, a))
                layers[n++] = a;
        return n;
    }

    // Where a cube in layer r ends after the layers in `cleared` (from the top down, as
    // FullLayers gives them) are removed: one layer lower for each cleared layer beneath it.
    static int LayerAfterClear(int r, const int* cleared, int n) {
        int below = 0;
        for (int f = 0; f < n; ++f)
            below += cleared[f] < r ? 1 : 0;
        return r - below;
    }
};

}  // namespace game
