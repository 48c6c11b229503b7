#pragma once
// Decides and makes the pieces. It always holds the descriptor of the next piece, shown as the
// preview; making a piece consumes it and draws the following one at once.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/BlockSettings.h"
#include "core/LevelFigureSet.h"
#include "core/PieceSequence.h"
#include "core/PlaySession.h"
#include "core/SerializableNextBlock.h"
#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class Block;
class LevelSetting;
class PlaneController;

class Generator : public engine::Component {
  public:
    // Takes its references and the skin set in use ("CurrentBlocks", created with 0).
    void Load() override;

    // A figure number among those unlocked by the pieces landed so far.
    std::int32_t GenerateFigureNum();
    SerializableNextBlock GenerateNextBlock(BlockType blockType);
    // Holds `nextBlock` and shows it as the preview.
    void CreateNextBlock(const SerializableNextBlock& nextBlock);
    Block* Generate();
    // Makes the piece `nextBlock` describes above the well, then draws and shows the next
    // ordinary descriptor. The caller registers the piece with the field.
    Block* Generate(SerializableNextBlock nextBlock);
    // A bomb of the skin set in use where `currentBlock` is; the held descriptor is unchanged.
    Block* CreateBombOnBlockPosition(Block* currentBlock);

    // The skin set named by `setNum`, or nullptr when there is no such set.
    const BlockSet* Set(std::int32_t setNum) const;

    // Draws the pieces from `sequence` in place of the game's random sequence: piece n is then
    // the same in every game of that seed (the daily well).
    void UsePieceSequence(std::uint32_t seed);
    // A resumed game with `landed` pieces landed has made the falling piece and holds the next:
    // a piece sequence goes on after them.
    void ResumeAfter(std::int32_t landed);
    // Descriptors drawn in this game; the next one drawn is number piecesDrawn().
    std::int64_t piecesDrawn() const { return piecesDrawn_; }

    std::shared_ptr<const BlockSettings> blockGeneratorSettings;
    std::shared_ptr<const LevelFigureSet> levelFigureSet;
    std::int32_t angle[4] = {0, 90, 180, 270};
    // The session controller, which shows the preview.
    engine::Ref<PlaySession> uiController;
    engine::Ref<PlaneController> planeController;
    engine::Ref<engine::Camera> mainCamera;
    std::int32_t currentCustomizationSetNum = 0;
    std::optional<SerializableNextBlock> tempNextBlock;
    engine::Ref<LevelSetting> levelSetting;

  private:
    engine::Node* FieldNode() const;
    glm::ivec3 FieldSize() const;
    // A draw in [min, max) for piece `piece`: from the piece sequence when there is one, else
    // from the game's random sequence.
    int Draw(std::int64_t piece, PieceSequence::Draw what, int min, int max) const;

    std::optional<PieceSequence> sequence_;
    std::int64_t piecesDrawn_ = 0;
};

}  // namespace game
