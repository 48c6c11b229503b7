/*
 * Brings in the falling piece, carries out the player's commands on it and turns the camera around
 * the well. Start resumes a stored game or asks the generator for a piece, and RegisterPiece makes
 * that piece known to the field. Each unpaused Update then eases the camera and lowers the piece
 * until it waits below the camera or, after a quick drop, past that height. Moves and turns are
 * looked up by the camera's quarter and put to the field, whose landing rows and shadows are
 * recomputed afterwards. Load has to run first, as it finds the field, generator and session used
 * here.
 */
#include "core/BlockController.h"

#include <cmath>

#include "core/Block.h"
#include "core/EventManager.h"
#include "core/Generator.h"
#include "core/GridMath.h"
#include "core/LevelSetting.h"
#include "core/MainCamera.h"
#include "core/PlaneController.h"
#include "core/PrefKeys.h"
#include "core/SceneBinder.h"
#include "core/SmoothDamp.h"
#include "core/TurnEasing.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"

namespace game {
namespace {

void SetYaw(engine::Node* pivot, float degrees) {
    pivot->SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

}  // namespace

void BlockController::Load() {
    mainCamera = MainCamera::FindMainCamera();
    if (mainCamera)
        if (auto* rig = mainCamera->node()->GetComponentInParent<MainCamera>())
            roll = rig->roll;
    if (SceneBinder* binder = SceneBinder::instance()) {
        planeController = binder->planeController();
        uiController = binder->uIController();
        levelSetting = binder->levelSetting();
        generator = binder->generator();
    }
}

void BlockController::Start() {
    bool resumed = false;
    const std::string sceneName = scene() ? scene()->name() : "";
    if (PrefKeys::LevelSave.Has(sceneName)) {
        if (resumeSavedGame)
            resumed = resumeSavedGame(*this);
        else
            engine::Log::Warning(
                "A stored game \"{}\" exists but cannot be resumed yet; a new game "
                "starts and the stored one is kept",
                PrefKeys::LevelSaveKey(sceneName));
    }
    resumedGame_ = resumed;
    if (resumed) {
        // The resume function has filled in `block`; registering it sets `blockTransform` from it
        // and tells the field about it.
        RegisterPiece(block.get());
    } else if (generator) {
        // The next piece is prepared before Generate is asked for one, so the first piece comes in
        // the same way as later ones.
        generator->CreateNextBlock(generator->GenerateNextBlock(BlockType::Block));
        BringNextPiece();
    }
}

// A null piece empties both references and leaves the field untold, after which Update has nothing
// to lower.
void BlockController::RegisterPiece(Block* piece) {
    block = piece;
    blockTransform = piece ? piece->node() : nullptr;
    if (piece && planeController)
        planeController->SetBlock(blockTransform.get(), piece);
}

// SpeedFall is left as it is, so the speed of a quick drop also carries the next piece down to its
// waiting height.
void BlockController::BringNextPiece() {
    RegisterPiece(generator ? generator->Generate() : nullptr);
    stopPosPassed = false;
}

bool BlockController::paused() const {
    return uiController && uiController->Pause();
}

float BlockController::CameraY() const {
    return mainCamera ? mainCamera->node()->position().y : 0.0f;
}

void BlockController::Update() {
    if (paused())
        return;
    const float dt = engine::Time::deltaTime();
    TurnCamera(dt);
    if (engine::Node* root = blockTransform.get()) {
        root->Translate(glm::vec3(0.0f, -dt * SpeedFall, 0.0f));
        // With the camera at y = 20 and an offset of -5 the piece stops at the first frame that
        // finds it at 15 or lower. The flag lets this happen once per piece; otherwise a quick
        // drop from the waiting height would be stopped again at once.
        if (!stopPosPassed && root->position().y <= CameraY() + stopBlockPosYCamOffset)
            StopBlock();
    }
}

void BlockController::TurnCamera(float dt) {
    engine::Node* pivot = roll.get();
    if (!pivot)
        return;
    const float yaw = pivot->localEulerAngles().y;
    float next;
    // Ends a turn to 360: yaw and target both go back to 0, the same view, so that the next left
    // turn runs from 0 to 90.
    if (yaw > 359.9f) {
        yVelocity = 0.0f;
        targetRotate = 0.0f;
        next = 0.0f;
    } else {
        next = SmoothDamp(yaw, targetRotate, yVelocity, smoothTime, dt);
        // A long frame can carry a turn toward 360 all the way there; 360 reads back as 0, from
        // where the camera would turn a full circle, so it is the same snap as above.
        if (next >= 360.0f) {
            yVelocity = 0.0f;
            targetRotate = 0.0f;
            next = 0.0f;
        }
    }
    SetYaw(pivot, next);
}

// Uses the target, not the current yaw, so commands follow the new view as soon as a turn begins.
// 270 gives 3 and 360 gives 0; a negative -90 gives -1, which becomes 3.
int BlockController::Quarter() const {
    const int q = Trunc(targetRotate / 90.0f) % 4;
    return q < 0 ? q + 4 : q;
}

void BlockController::MoveWithDir(int Act) {
    if (Act < 0 || Act > 3 || !block || !planeController)
        return;
    // The range check above keeps this lookup inside the table. In quarter 1, code 0 reads action
    // 3, which asks for one cell toward negative z.
    switch (Directions[Quarter()][Act]) {
        case 0:
            // CheckMove takes the real step while MoveBlock subtracts its argument, hence the
            // opposite signs: (1, 0) is checked and -(-1) moves the root to x + 1.
            if (planeController->CheckMove(1, 0))
                MoveBlock(glm::vec3(-1, 0, 0));
            break;
        case 1:
            if (planeController->CheckMove(-1, 0))
                MoveBlock(glm::vec3(1, 0, 0));
            break;
        case 2:
            if (planeController->CheckMove(0, 1))
                MoveBlock(glm::vec3(0, 0, -1));
            break;
        case 3:
            if (planeController->CheckMove(0, -1))
                MoveBlock(glm::vec3(0, 0, 1));
            break;
        default:
            break;
    }
}

void BlockController::MoveBlock(const glm::vec3& direction) {
    engine::Node* root = blockTransform.get();
    if (!root)
        return;
    root->SetPosition(root->position() - direction);
    if (planeController) {
        planeController->RecalculateStopBlockPosition();
        planeController->ShadowSet();
    }
    EventManager::TriggerEvent(EventConstants::MoveBlock, this);
}

void BlockController::RotateWithDir(int Act) {
    if (Act < 0 || Act > 3 || !planeController)
        return;
    engine::Node* root = blockTransform.get();
    // Taken before CheckRotate, which may turn the piece; the easing needs the old pose to start
    // from, and the comparison below needs it to tell whether the turn happened.
    const glm::quat rotation = root ? root->rotation() : glm::quat(1, 0, 0, 0);
    const glm::vec3 position = root ? root->position() : glm::vec3(0.0f);
    // The world axis and sense of the turn asked for.
    glm::vec3 axis(0.0f);
    float degrees = 0.0f;
    switch (DirectionsRotate[Quarter()][Act]) {
        case 0:
            planeController->CheckRotate(1, 0);
            axis = {1, 0, 0}, degrees = 90.0f;
            break;
        case 1:
            planeController->CheckRotate(-1, 0);
            axis = {1, 0, 0}, degrees = -90.0f;
            break;
        case 2:
            planeController->CheckRotate(0, -1);
            axis = {0, 0, 1}, degrees = -90.0f;
            break;
        case 3:
            planeController->CheckRotate(0, 1);
            axis = {0, 0, 1}, degrees = 90.0f;
            break;
        default:
            break;
    }
    // The cells have turned at once; the picture follows over a moment.
    if (root && blockTransform.get() == root) {
        // A quaternion and its negative are the same rotation, hence the absolute value. An
        // unchanged piece gives 1 and a quarter turn about 0.71, so anything below the threshold
        // counts as turned.
        if (std::abs(glm::dot(root->rotation(), rotation)) < 0.9999f)
            TurnEasing::On(root)->Turned(rotation, position);
        else
            TurnEasing::On(root)->Refused(axis, degrees);
    }
    // Also after a refused or forbidden turn.
    planeController->RecalculateStopBlockPosition();
    planeController->ShadowSet();
    EventManager::TriggerEvent(EventConstants::RotateBlock, this);
}

// The yaw is eased as a plain number, so a turn across 0 first jumps to nearly the same view on
// the other side. The 359.8 used for a right turn stays under TurnCamera's 359.9 limit, which
// would otherwise snap the turn back to 0.
void BlockController::RotateCam(bool Left) {
    if (Left) {
        if (targetRotate != 360.0f) {
            targetRotate += 90.0f;
        } else {
            // Still finishing a turn to 360: continue from just past 0 toward 90.
            if (roll)
                SetYaw(roll.get(), 0.1f);
            yVelocity = 0.0f;
            targetRotate = 90.0f;
        }
    } else {
        if (targetRotate != 0.0f) {
            targetRotate -= 90.0f;
        } else {
            // From 0 to 270 the short way: start just below 360 and ease down.
            if (roll)
                SetYaw(roll.get(), 359.8f);
            // Speed left over from an earlier turn must not carry across the jump.
            yVelocity = 0.0f;
            targetRotate = 270.0f;
        }
    }
    EventManager::TriggerEvent(EventConstants::RotateCamera, this);
}

void BlockController::TurboDown() {
    // Raised before the speed changes, so listeners called at this point still see the old
    // SpeedFall.
    EventManager::TriggerEvent(EventConstants::QuickDrop, this);
    SpeedFall = startSpeedFall;
}

void BlockController::StopBlock() {
    SpeedFall = 0.0f;
    stopPosPassed = true;
}

// The fall state is kept: a piece swapped in while the old one waits has SpeedFall 0 and goes on
// waiting.
void BlockController::ChangeCurrentBlock(Block* newBlock) {
    if (blockTransform)
        engine::Destroy(blockTransform.get());
    RegisterPiece(newBlock);
}

// Drops the references without destroying the node, whose cubes may now belong to the well.
void BlockController::ForgetPiece() {
    blockTransform.reset();
    block.reset();
}

}  // namespace game
