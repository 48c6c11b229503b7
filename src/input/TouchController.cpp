/*
 * Reads the frame's touches, sets aside those that a widget has claimed and passes the others by
 * phase to the derived scheme's hooks. Those hooks use the move and rotate helpers here, which
 * measure from startPos, turn the difference into a code and send it to the command relay. Start
 * resolves the controller and the screen threshold beforehand; without a controller or a relay,
 * codes are dropped silently.
 */
#include "input/TouchController.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/SceneBinder.h"
#include "input/InputHelper.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "session/CommandRelay.h"
#include "session/UIController.h"

namespace game {

using engine::Touch;
using engine::TouchPhase;

int TouchController::FourWayMoveCode(glm::vec2 d) {
    if (std::abs(d.x) > std::abs(d.y))
        return d.x > 0.0f ? 0 : 1;
    return d.y > 0.0f ? 2 : 3;
}

int TouchController::FourWayRotateCode(glm::vec2 d) {
    if (std::abs(d.x) > std::abs(d.y))
        return d.x > 0.0f ? 2 : 3;
    return d.y > 0.0f ? 0 : 1;
}

TouchController::MoveSteps TouchController::EightWayMoveCodes(glm::vec2 d) {
    // The sine of 30 degrees: a unit direction past it on an axis has a step along that axis.
    constexpr float kThreshold = 0.5f;
    const float length = glm::length(d);
    // A zero difference stays a zero vector instead of dividing by zero; it then falls through to
    // the last branch and gives code 1.
    const glm::vec2 n = length > 0.0f ? d / length : glm::vec2(0.0f);
    MoveSteps steps;
    auto add = [&](int code) { steps.codes[steps.count++] = code; };
    // For d = (30, 40), n is (0.6, 0.8), so the codes are 2 then 0; for (10, 40), n.x is about
    // 0.24 and only 2 is added.
    if (n.y > kThreshold || n.y < -kThreshold) {
        add(n.y > kThreshold ? 2 : 3);
        if (n.x > kThreshold)
            add(0);
        else if (n.x < -kThreshold)
            add(1);
    } else {
        // Here |n.y| is at most 0.5, so a nonzero direction has |n.x| of at least 0.86 and one
        // comparison settles the side.
        add(n.x > kThreshold ? 0 : 1);
    }
    return steps;
}

void TouchController::Start() {
    if (!uIController)
        if (SceneBinder* binder = SceneBinder::instance())
            uIController = dynamic_cast<UIController*>(binder->uIController());
    screenSplitter = QuarterOfScreenHeight();
}

void TouchController::Update() {
    const std::vector<Touch> touches = InputHelper::GetTouches();
    if (touches.empty())
        return;
    for (const Touch& touch : touches) {
        // Runs for every touch before the phase checks, since it also keeps the list of claimed
        // fingers up to date.
        if (OnButton(touch))
            continue;
        if (touch.phase == TouchPhase::Began)
            Began(touch);
        if (touch.phase == TouchPhase::Moved)
            Moved(touch);
        if (touch.phase == TouchPhase::Ended)
            Ended(touch);
    }
}

bool TouchController::OnButton(const Touch& touch) {
    auto known = std::find(buttonFingers_.begin(), buttonFingers_.end(), touch.fingerId);
    if (touch.phase == TouchPhase::Began) {
        if (known != buttonFingers_.end())
            buttonFingers_.erase(known);  // the finger's earlier touch ended unseen
        engine::Node* hit = engine::Canvas::Raycast(touch.position);
        auto* button = hit ? hit->GetComponentInParent<engine::Selectable>() : nullptr;
        // A disabled widget claims nothing, so a touch that begins on it still plays as a gesture.
        if (!button || !button->IsInteractable())
            return false;
        buttonFingers_.push_back(touch.fingerId);
        return true;
    }
    if (known == buttonFingers_.end())
        return false;
    // The finger is forgotten, yet the result is still true, so the closing event of a button
    // press never reaches Ended.
    if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled)
        buttonFingers_.erase(known);
    return true;
}

void TouchController::MoveBlock(const Touch& touch) {
    SendMove(FourWayMoveCode(touch.position - startPos));
}

void TouchController::RotateBlock(const Touch& touch) {
    SendRotate(FourWayRotateCode(touch.position - startPos));
}

void TouchController::EightWayMove(const Touch& touch) {
    const MoveSteps steps = EightWayMoveCodes(touch.position - startPos);
    for (int i = 0; i < steps.count; ++i)
        SendMove(steps.codes[i]);
}

void TouchController::StepWhenFarEnough(const Touch& touch, int stepLength) {
    if (glm::length(touch.position - startPos) >= static_cast<float>(stepLength)) {
        // MoveBlock needs the old startPos, so it goes first. With a step length of 108, a jump of
        // 250 pixels in one event fires one step and the surplus is not carried over.
        MoveBlock(touch);
        startPos = touch.position;
    }
}

void TouchController::SendMove(int code) {
    if (uIController && uIController->commands)
        uIController->commands->MoveBlock(code);
}

void TouchController::SendRotate(int code) {
    if (uIController && uIController->commands)
        uIController->commands->RotateBlock(code);
}

int TouchController::QuarterOfScreenHeight() {
    return engine::Input::screenHeight() / 4;
}

int TouchController::StepLength(int part) {
    if (part <= 0) {
        engine::Log::Warning("A control scheme divides the screen width by {}; using 10", part);
        part = 10;
    }
    // Integer division: a width of 1080 and a part of 10 give 108. The floor of 1 matters because
    // a length of 0 would let a motionless touch count as a step.
    return std::max(1, engine::Input::screenWidth() / part);
}

}  // namespace game
