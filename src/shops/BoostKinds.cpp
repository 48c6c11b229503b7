#include "shops/BoostKinds.h"

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/CoreAudio.h"
#include "core/Generator.h"
#include "core/PlaneController.h"
#include "shops/BoostController.h"
#include "shops/BoostNameConstants.h"
#include "shops/BoostWithLevels.h"
#include "shops/BoostsDocument.h"

namespace game {
namespace {

using Names = BoostNameConstants;

// The bomb takes the falling piece's place; it explodes where it lands, with the radius of
// "BombUpdate" (the field asks the boost controller for it).
void DropBomb(BoostController& b) {
    if (!b.generator || !b.blockController || !b.blockController->block)
        return;
    if (Block* bomb = b.generator->CreateBombOnBlockPosition(b.blockController->block.get()))
        b.blockController->ChangeCurrentBlock(bomb);
}

// A bomb over a bomb would spend a unit for nothing.
bool BombReady(const BoostController& b) {
    const Block* falling = b.blockController ? b.blockController->block.get() : nullptr;
    return falling && b.blockController->blockTransform && falling->Type != BlockType::Bomb;
}

// The magnet lifts as many cubes off the top of every column as the level of "MagnetUpdate".
void LiftTopCubes(BoostController& b) {
    const auto* strength = BoostsDocument::Get<BoostWithLevels>(b.boostItems, Names::MagnetUpdate);
    if (!strength)
        return;
    CoreAudio::PlayAudio(SoundEffect::Magnet, false);
    if (b.planeController)
        b.planeController->DeleteUpperLayer(strength->currentLevel);
}

bool MagnetReady(const BoostController& b) {
    return static_cast<bool>(b.planeController);
}

constexpr BoostKinds::Kind kKinds[] = {
    {Names::Bomb, false, DropBomb, BombReady},
    {Names::BombUpdater, true},
    {Names::BoostCountInGame, true},
    {Names::BoostsTypeInGame, true},
    {Names::Magnet, false, LiftTopCubes, MagnetReady},
    {Names::MagnetUpdate, true},
    {Names::MoneyMultiplier, true},
    {Names::Phantom, false},
};

}  // namespace

const BoostKinds::Kind* BoostKinds::Find(std::string_view name) {
    for (const Kind& k : kKinds)
        if (name == k.name)
            return &k;
    return nullptr;
}

std::span<const BoostKinds::Kind> BoostKinds::All() {
    return kKinds;
}

}  // namespace game
