#pragma once
// The field: the well's grid of fixed cubes, the registered falling piece and its landing rows,
// the landing test, clearing of full layers, the level clock, the landing shadows, and the bomb
// and magnet effects on the grid. Whether a piece may move or turn, where its cubes land and
// which layers are full are the well's rules (WellRules), asked with the piece's model.
//
// World convention: one unit per cube, y up; the well spans x in [0, X], z in [0, Z] and y from
// the floor at -0.5 to the top at Y - 0.5. Cell (i, j, k) holds a cube centred at
// (i + 0.5, j, k + 0.5); a world point's cell is the truncation of each coordinate.

#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "core/BlockGrid.h"
#include "core/PieceModel.h"
#include "core/PlaySession.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Sequence.h"

namespace game {

class Block;
class LevelSetting;
class PieceSupply;

class PlaneController : public engine::Component {
  public:
    using BlockStopCallback = std::function<void(PlaneController* sender, BlockGrid& grid)>;
    struct BlockStopListener {
        engine::Ref<engine::Object> owner;  // the callback is skipped once its owner is gone
        bool tracked = false;
        BlockStopCallback callback;
    };

    // Takes its references from the registry, makes the empty grid and sets the clock.
    void Load() override;
    // Lays the floor tiles and shows the clock.
    void Start() override;
    // The landing test (also while paused), then the level clock (only while not paused).
    void Update() override;

    // --- the falling piece ---
    // Registers the falling piece and recomputes its landing rows and shadows.
    void SetBlock(engine::Node* node, Block* piece);
    // The registered piece as the rules see it; false (and no cubes) when there is none.
    bool FallingPiece(PieceModel& out) const;
    // For each cube, its landing point (x, landing row, z): one above the highest occupied cell
    // at or below the cube's own layer, or 0.
    void RecalculateStopBlockPosition();
    // May the piece move by (x, 0, z) cells?
    bool CheckMove(int x, int z);
    // Turns the piece about x (x = ±1) or z (y = ±1) if the turn is allowed.
    void CheckRotate(int x, int y);
    // Turns about a world axis through the root, kicks one cell off a wall if needed, and undoes
    // everything when the result collides. Returns whether the turn was kept.
    bool NewCheckIntersection(const glm::vec3& axis, float angle);
    // Lands the piece with cube `i` as the reference (sound, score, shake, snap, KillBlock,
    // count, callbacks).
    void StopBlock(int i);
    // Fixes the landed piece in the well (FixLandedCubes) and destroys its root; then the game
    // is over if a cube stays above the well, else the full layers clear and the falling-piece
    // controller brings the next piece.
    void KillBlock();
    // Takes the cubes of a landed piece into the well: each becomes a fixed cube "Box", a child
    // of the field with its height rounded to a layer, and enters its cell. A cube at layer Y or
    // above stays where it is, outside the grid: returns whether there was one (overflow).
    bool FixLandedCubes(const std::vector<engine::Ref<engine::Node>>& cubes);
    // The landing test of one frame; returns whether something landed or exploded.
    bool CheckLanding();

    // --- clearing and the clock ---
    void CheckClear();
    void DestroyBlock(int x, int y, int z);
    void DestroyBlock(int x, int y, int z, const glm::vec3& explosionPosition);
    float CalculateTimeBonus(std::int32_t deletedLayer) const;
    void CallText(const std::string& text, bool withAudio);
    void CallTextWithDelay(const std::string& text, float delay);
    // The text of a time bonus: "+10s", "+25s", "+18.75s".
    static std::string TimeBonusText(float seconds);
    // One frame of the level clock.
    void RunClock();

    // --- shadows ---
    void ShadowSet();
    bool CheckWillBeGameOver(engine::Node* shadow) const;

    // --- bombs and the magnet ---
    void ExlodeBomb();
    void DeleteUpperLayer(std::int32_t Layers);
    // The blast radius of a bomb: the level of the "BombUpdate" boost, from `bombRadiusSource`
    // when the in-game boosts set it, else 1.
    int BombRadius() const;
    std::function<int()> bombRadiusSource;

    // Adds an OnBlockStop callback, called after each landing and explosion in order of adding.
    void AddBlockStopListener(engine::Object* owner, BlockStopCallback callback);
    void CallBlockStop();

    bool paused() const;
    glm::ivec3 fieldSize() const { return Matr.size(); }

    // --- fields ---
    BlockGrid Matr;
    engine::Ref<engine::Node> BlockTransform;
    engine::Ref<Block> block;
    // The falling-piece controller: it forgets a piece that is gone and brings the next.
    engine::Ref<PieceSupply> blockController;
    // The session controller: pause, score, money, the clock display, game over.
    engine::Ref<PlaySession> uiController;
    const engine::Prefab* Shadow = nullptr;
    std::vector<engine::Ref<engine::Node>> shadows;
    std::int32_t filledLayer = 0;
    std::int32_t blocksLowered = 0;
    const engine::Prefab* TextX = nullptr;
    std::vector<glm::vec3> StopPosBlocks;
    const engine::Prefab* BlockUpKiller = nullptr;
    const engine::Prefab* Setka = nullptr;
    engine::Ref<LevelSetting> levelSetting;
    float timeToEnd = 120.0f;
    std::vector<BlockStopListener> OnBlockStop;

  private:
    engine::Sequence CallTextAfter(std::string text, float delay);
    // World positions of the registered piece's cubes (the root's for a destroyed cube): where
    // the nodes really are, for the landing test.
    void CubePositions(std::vector<glm::vec3>& out) const;
    // CheckWillBeGameOver for a mark at `mark` under `piece`.
    bool WouldOverflow(const PieceModel& piece, const glm::vec3& mark) const;

    std::vector<engine::Node*> spareMarks_;  // ShadowSet's marks to reuse
};

}  // namespace game
