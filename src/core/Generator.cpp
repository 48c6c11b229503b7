/*
 * Turns random or seeded draws into playable pieces, one descriptor ahead of the well.
 * GenerateNextBlock draws figure, skin and colour into a descriptor, CreateNextBlock holds it in
 * tempNextBlock and sends its look to uiController, and Generate builds the held piece under the
 * field's node and then refills the hold. Load comes first, since it fills the references and
 * picks the skin set the draws rely on. The counter piecesDrawn_ ties the steps together: it
 * numbers the descriptors, and Draw uses that number as the key when a piece sequence is in use.
 */
#include "core/Generator.h"

#include <algorithm>

#include "core/AuthoredData.h"
#include "core/Block.h"
#include "core/GridMath.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

namespace game {

void Generator::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        uiController = binder->uIController();
        planeController = binder->planeController();
        levelSetting = binder->levelSetting();
    }
    mainCamera = MainCamera::FindMainCamera();
    // Settings and figures already assigned are kept; the authored ones only fill gaps. This has
    // to precede the Set call below, which returns nullptr without settings.
    if (!blockGeneratorSettings && AuthoredData::loaded())
        blockGeneratorSettings = AuthoredData::MakeBlockSettings();
    if (!levelFigureSet && AuthoredData::loaded() && scene())
        levelFigureSet = AuthoredData::MakeFigureSet(scene()->name());

    // Writes the fallback before the read, so a first run finds a stored value.
    PrefKeys::CurrentBlocks.StoreFallbackIfMissing();
    currentCustomizationSetNum = PrefKeys::CurrentBlocks.Get();
    if (!Set(currentCustomizationSetNum)) {
        // The stored choice names a set the game does not have (damaged store or changed data):
        // play with the first set and leave the store to the skin shop.
        engine::Log::Warning("CurrentBlocks = {} names no skin set; using skin set 0",
                             currentCustomizationSetNum);
        currentCustomizationSetNum = 0;
    }
}

// The pointer is borrowed from blockGeneratorSettings and is usable only while those settings
// live. Negative numbers are rejected before the cast to size_t, which would turn them into huge
// indices.
const BlockSet* Generator::Set(std::int32_t setNum) const {
    if (!blockGeneratorSettings || setNum < 0 ||
        setNum >= static_cast<std::int32_t>(blockGeneratorSettings->blockSets.size()))
        return nullptr;
    return blockGeneratorSettings->blockSets[static_cast<size_t>(setNum)].get();
}

engine::Node* Generator::FieldNode() const {
    return planeController ? planeController->node() : nullptr;
}

// The level's authored size wins over the field's own. The last resort of 3 × 3 × 3 leaves
// Generate a single spawn column, the middle one.
glm::ivec3 Generator::FieldSize() const {
    if (levelSetting)
        return levelSetting->FieldSize();
    return planeController ? planeController->fieldSize() : glm::ivec3(3, 3, 3);
}

// Replaces the source of later draws only: a descriptor already held stays as it was, and
// piecesDrawn_ is not reset.
void Generator::UsePieceSequence(std::uint32_t seed) {
    sequence_.emplace(seed);
}

// Pieces count from 0. With 5 landed, pieces 0 to 4 lie in the well, 5 is falling and 6 is held,
// so the next drawn is number 7. A negative count is treated as 0.
void Generator::ResumeAfter(std::int32_t landed) {
    piecesDrawn_ = static_cast<std::int64_t>(std::max(landed, 0)) + 2;
}

// The piece number and the kind of draw matter only to the sequence; the game's random source
// ignores both, so there the order of calls decides the result.
int Generator::Draw(std::int64_t piece, PieceSequence::Draw what, int min, int max) const {
    return sequence_ ? sequence_->Range(piece, what, min, max) : engine::Random::Range(min, max);
}

// Collects the numbers of the unlocked figures, then draws a position in that list. With
// thresholds 0, 20 and 5 and 12 pieces landed, the list is {0, 2}, and a draw of 1 gives figure 2.
// Without a field, landed counts as 0.
std::int32_t Generator::GenerateFigureNum() {
    std::vector<std::int32_t> allowed;
    const float landed =
        planeController ? static_cast<float>(planeController->blocksLowered) : 0.0f;
    if (levelFigureSet)
        for (size_t i = 0; i < levelFigureSet->blockFigures.size(); ++i)
            if (levelFigureSet->blockFigures[i].minBlocksLowered <= landed)
                allowed.push_back(static_cast<std::int32_t>(i));
    if (allowed.empty()) {
        engine::Log::Error(
            "Generator: no figure is unlocked; the level's figure set needs a figure "
            "with minBlocksLowered 0");
        return 0;
    }
    return allowed[static_cast<size_t>(
        Draw(piecesDrawn_, PieceSequence::Draw::Figure, 0, static_cast<int>(allowed.size())))];
}

SerializableNextBlock Generator::GenerateNextBlock(BlockType blockType) {
    SerializableNextBlock next;
    next.blockType = blockType;
    next.figureNum = GenerateFigureNum();
    next.BlockCustomizationSetNum = currentCustomizationSetNum;
    const BlockSet* set = Set(currentCustomizationSetNum);
    // An index into the set's blocks. For an empty range the piece sequence gives 0, and users of
    // the index check it against the list again.
    next.BlockCustomizationNum = Draw(piecesDrawn_, PieceSequence::Draw::Skin, 0,
                                      set ? static_cast<int>(set->blocks.size()) : 0);
    if (set && set->blockColorizable && blockGeneratorSettings &&
        !blockGeneratorSettings->BlockColors.empty()) {
        const auto& palette = blockGeneratorSettings->BlockColors;
        next.color = palette[static_cast<size_t>(
            Draw(piecesDrawn_, PieceSequence::Draw::Color, 0, static_cast<int>(palette.size())))];
        next.colorizable = true;
    } else {
        next.colorizable = false;
        next.color = Color32(0, 0, 0, 0);
    }
    // Advanced after the figure, skin and colour draws so that all three share one number.
    // Generate subtracts 1 to get back to it for the spawn and turn draws.
    ++piecesDrawn_;
    return next;
}

void Generator::CreateNextBlock(const SerializableNextBlock& nextBlock) {
    const BlockSet* set = Set(nextBlock.BlockCustomizationSetNum);
    if (uiController && set) {
        // A bomb's preview needs no figure or skin: it goes out in plain white, not colorizable,
        // with no material or mesh name.
        if (nextBlock.blockType == BlockType::Bomb) {
            uiController->NextBlock(set->bombPrefab, Color32(255, 255, 255, 255), false, nullptr,
                                    "");
        } else if (levelFigureSet && nextBlock.figureNum >= 0 &&
                   nextBlock.figureNum <
                       static_cast<std::int32_t>(levelFigureSet->blockFigures.size())) {
            const Figure& figure =
                levelFigureSet->blockFigures[static_cast<size_t>(nextBlock.figureNum)];
            std::shared_ptr<engine::Material> material;
            std::string mesh;
            // A skin index outside the set leaves the material null and the mesh name empty, and
            // the figure is still previewed.
            if (nextBlock.BlockCustomizationNum >= 0 &&
                nextBlock.BlockCustomizationNum < static_cast<std::int32_t>(set->blocks.size())) {
                const BlockCustom& skin =
                    set->blocks[static_cast<size_t>(nextBlock.BlockCustomizationNum)];
                material = skin.blockMaterial;
                mesh = skin.blockMesh;
            }
            uiController->NextBlock(figure.prefab, nextBlock.color, nextBlock.colorizable, material,
                                    mesh);
        }
    }
    // Held even when nothing could be previewed, so play does not depend on uiController.
    tempNextBlock = nextBlock;
}

Block* Generator::Generate() {
    if (!tempNextBlock) {
        engine::Log::Error("Generator: no next piece is held; drawing one");
        CreateNextBlock(GenerateNextBlock(BlockType::Block));
    }
    return Generate(*tempNextBlock);
}

// Takes the descriptor by value: the corrections below stay local, and the refill at the end
// overwrites tempNextBlock, which the overload above passes in.
Block* Generator::Generate(SerializableNextBlock nextBlock) {
    const glm::ivec3 size = FieldSize();
    // The piece made is the one drawn last (the held descriptor).
    const std::int64_t piece = std::max<std::int64_t>(piecesDrawn_ - 1, 0);
    // The upper bound is exclusive. In a well 6 wide, a is 0 to 3 and the root's x is 1.5 to 4.5,
    // the centres of cells 1 to 4.
    const int a = Draw(piece, PieceSequence::Draw::SpawnX, 0, size.x - 2);
    const int b = Draw(piece, PieceSequence::Draw::SpawnZ, 0, size.z - 2);
    const float height = mainCamera ? mainCamera->node()->position().y : 0.0f;
    // At least one cell from every side wall, so a figure within one cell of its root starts
    // inside the well.
    const glm::vec3 spawn(a + 1.5f, height, b + 1.5f);

    Block* made = nullptr;
    const BlockSet* set = Set(nextBlock.BlockCustomizationSetNum);
    if (!set) {
        engine::Log::Warning("Generator: skin set {} does not exist; using set {}",
                             nextBlock.BlockCustomizationSetNum, currentCustomizationSetNum);
        nextBlock.BlockCustomizationSetNum = currentCustomizationSetNum;
        set = Set(currentCustomizationSetNum);
    }
    if (nextBlock.blockType == BlockType::Bomb) {
        if (set && set->bombPrefab)
            if (engine::Node* n = engine::Instantiate(*set->bombPrefab, FieldNode(), spawn))
                made = n->GetComponent<Block>();
    } else if (nextBlock.blockType == BlockType::Block && set) {
        const int figures =
            levelFigureSet ? static_cast<int>(levelFigureSet->blockFigures.size()) : 0;
        if (nextBlock.figureNum < 0 || nextBlock.figureNum >= figures) {
            engine::Log::Warning("Generator: figure {} does not exist; drawing another",
                                 nextBlock.figureNum);
            nextBlock.figureNum = GenerateFigureNum();
        }
        // Checked again because GenerateFigureNum returns 0 even when the figure set is empty; the
        // figure is then null and no piece is made.
        const Figure* figure =
            nextBlock.figureNum < figures
                ? &levelFigureSet->blockFigures[static_cast<size_t>(nextBlock.figureNum)]
                : nullptr;
        engine::Node* root = figure && figure->prefab
                                 ? engine::Instantiate(*figure->prefab, FieldNode(), spawn)
                                 : nullptr;
        made = root ? root->GetComponent<Block>() : nullptr;
        if (made) {
            made->Colorizeble = set->blockColorizable;
            // Each draw picks one of the four entries of angle, so 1 and 2 mean 90 degrees about
            // x, then 180 about z. Figures without Rotated keep their prefab's orientation.
            if (made->Rotated) {
                const int r1 = Draw(piece, PieceSequence::Draw::TurnX, 0, 4);
                const glm::quat rx =
                    glm::angleAxis(glm::radians(static_cast<float>(angle[r1])), glm::vec3(1, 0, 0));
                const int r2 = Draw(piece, PieceSequence::Draw::TurnZ, 0, 4);
                const glm::quat rz =
                    glm::angleAxis(glm::radians(static_cast<float>(angle[r2])), glm::vec3(0, 0, 1));
                // About its own x, then about its own z as the first turn left it.
                root->SetLocalRotation(SnapQuarterTurns(root->localRotation() * rx * rz));
            }
            // Corrected before use, because the same index is also recorded on the cubes and the
            // piece below. With an empty set it stays 0 and skin is null, so cubes keep their
            // prefab look.
            if (nextBlock.BlockCustomizationNum < 0 ||
                nextBlock.BlockCustomizationNum >= static_cast<std::int32_t>(set->blocks.size()))
                nextBlock.BlockCustomizationNum = 0;
            const BlockCustom* skin =
                set->blocks.empty()
                    ? nullptr
                    : &set->blocks[static_cast<size_t>(nextBlock.BlockCustomizationNum)];
            for (engine::Node* cube : root->children()) {
                if (skin)
                    if (auto* r = cube->GetComponent<engine::MeshRenderer>()) {
                        r->SetMesh(skin->blockMesh);
                        // Each cube its own instance: colouring one never changes another.
                        if (skin->blockMaterial)
                            r->SetMaterial(skin->blockMaterial->Clone());
                    }
                if (auto* c = cube->GetComponent<BlockColor>()) {
                    // A descriptor that is not colorizable carries a zeroed colour, which must not
                    // be applied to the cube.
                    if (nextBlock.colorizable)
                        c->setColor(nextBlock.color);
                    c->CustomizationSetNum = nextBlock.BlockCustomizationSetNum;
                    c->CustomizationBlockNum = nextBlock.BlockCustomizationNum;
                }
            }
            made->BlockCustomizationSetNum = nextBlock.BlockCustomizationSetNum;
            made->BlockCustomizationNum = nextBlock.BlockCustomizationNum;
        }
    }
    // Runs even when made is null, so a descriptor that cannot be built is used up instead of
    // being retried on the next call. The caller has to handle the null result.
    CreateNextBlock(GenerateNextBlock(BlockType::Block));
    return made;
}

// Of the drawn descriptor only the skin set number is used. The current block is neither removed
// nor changed here; the result is null if there is no block, no bomb prefab or no Block on the new
// node.
Block* Generator::CreateBombOnBlockPosition(Block* currentBlock) {
    if (!currentBlock)
        return nullptr;
    const SerializableNextBlock bomb = GenerateNextBlock(BlockType::Bomb);
    const BlockSet* set = Set(bomb.BlockCustomizationSetNum);
    if (!set || !set->bombPrefab)
        return nullptr;
    engine::Node* n =
        engine::Instantiate(*set->bombPrefab, FieldNode(), currentBlock->node()->position());
    return n ? n->GetComponent<Block>() : nullptr;
}

}  // namespace game
