/*
 * Every command asks Target for the piece at the moment it arrives and is dropped when there is
 * none.
 */
#include "session/CommandRelay.h"

#include "core/BlockController.h"
#include "core/SceneBinder.h"

namespace game {

void CommandRelay::Load() {
    if (SceneBinder* binder = SceneBinder::instance()) {
        if (!blockController)
            blockController = binder->blockController();
        if (!session)
            session = binder->uIController();
    }
}

// Null without a session too, so an unwired relay moves nothing. The pause is read anew for each
// command, and dropped commands are not kept for later.
BlockController* CommandRelay::Target() const {
    return session && !session->Pause() ? blockController.get() : nullptr;
}

void CommandRelay::MoveBlock(int direction) {
    if (BlockController* piece = Target())
        piece->MoveWithDir(direction);
}

void CommandRelay::RotateBlock(int direction) {
    if (BlockController* piece = Target())
        piece->RotateWithDir(direction);
}

void CommandRelay::RotateCamera(bool direction) {
    if (BlockController* piece = Target())
        piece->RotateCam(direction);
}

void CommandRelay::AcceleratedFall() {
    if (BlockController* piece = Target())
        piece->TurboDown();
}

}  // namespace game
