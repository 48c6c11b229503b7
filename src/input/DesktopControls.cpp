#include "input/DesktopControls.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiFocus.h"
#include "session/CommandRelay.h"
#include "session/ElementUI.h"
#include "session/SessionMenus.h"
#include "session/UIController.h"

namespace game {

namespace {
using engine::Input;
using engine::PadButton;
}  // namespace

void DesktopControls::Load() {
    keys = KeyBindings::Load(&storedProblems);
}

void DesktopControls::Start() {
    if (!uiController)
        uiController = engine::FindObjectOfType<UIController>();
}

bool DesktopControls::Pressed(ControlAction action) const {
    const ControlActionInfo& info = InfoOf(action);
    return Input::GetKeyDown(keys.key(action)) || Input::GetPadButtonDown(info.pad[0]) ||
           Input::GetPadButtonDown(info.pad[1]);
}

bool DesktopControls::Held(ControlAction action) const {
    const ControlActionInfo& info = InfoOf(action);
    return Input::GetKey(keys.key(action)) || Input::GetPadButton(info.pad[0]) ||
           Input::GetPadButton(info.pad[1]);
}

void DesktopControls::Update() {
    UIController* ui = uiController.get();
    if (!ui || !ui->commands)
        return;
    const bool pausedBefore = std::exchange(pausedBefore_, ui->Pause());
    if (ui->Pause()) {
        repeat.Clear();
        // The frame that paused belongs to play: what it pressed paused, it does not resume.
        if (pausedBefore)
            HandleWaiting(*ui);
        else
            resumeOnStartUp_ = false;
        return;
    }
    resumeOnStartUp_ = false;
    // The frame that resumed belongs to the menu: the press that started play (a confirm on the
    // touch-to-play screen, the page's OK) does not drop or roll the piece as well.
    if (pausedBefore)
        return;
    CommandRelay& commands = *ui->commands;
    HandleMoves(commands);

    for (ControlAction roll : {ControlAction::RollUp, ControlAction::RollDown,
                               ControlAction::RollRight, ControlAction::RollLeft})
        if (Pressed(roll))
            commands.RotateBlock(RotationCode(roll));
    if (Pressed(ControlAction::CameraLeft))
        commands.RotateCamera(true);
    if (Pressed(ControlAction::CameraRight))
        commands.RotateCamera(false);
    if (Pressed(ControlAction::QuickDrop))
        commands.AcceleratedFall();
}

void DesktopControls::HandleMoves(CommandRelay& commands) {
    bool pressed[4] = {}, held[4] = {};
    for (ControlAction move : {ControlAction::MoveRight, ControlAction::MoveLeft,
                               ControlAction::MoveUp, ControlAction::MoveDown}) {
        const int code = MoveCode(move);
        pressed[code] = Pressed(move);
        held[code] = Held(move);
        if (pressed[code])
            commands.MoveBlock(code);
    }
    const int again = repeat.Frame(pressed, held, engine::Time::unscaledDeltaTime());
    if (again >= 0)
        commands.MoveBlock(again);
}

int DesktopControls::ArrowRepeat::Frame(const bool (&pressed)[4], const bool (&held)[4], float dt) {
    // Read before releases are removed, so the comparison below can tell that the repeating move
    // was let go.
    const int repeating = held_.empty() ? -1 : held_.back();
    std::erase_if(held_, [&](int code) { return !held[code]; });
    bool anyPressed = false;
    for (int code = 0; code < 4; ++code) {
        if (!pressed[code])
            continue;
        anyPressed = true;
        // Removing first keeps each code in the list once and moves a new press to the back.
        std::erase(held_, code);
        if (held[code])
            held_.push_back(code);
    }
    if (held_.empty())
        return -1;
    if (anyPressed || held_.back() != repeating) {
        // A new press, or the repeat handed back to a move still held: the delay first.
        untilRepeat_ = delay;
        return -1;
    }
    // With 0.01 s left and a frame of 0.016 s, the timer falls to -0.006 and is set to 0.084.
    // After a frame of 0.2 s it would still be at -0.10, so it becomes the full 0.09.
    untilRepeat_ -= dt;
    if (untilRepeat_ > 0.0f)
        return -1;
    // The next repeat is timed from when this one was due, not from this frame, so the rate
    // stays steady; after a stall it starts afresh rather than catching up.
    untilRepeat_ += interval;
    if (untilRepeat_ <= 0.0f)
        untilRepeat_ = interval;
    return held_.back();
}

void DesktopControls::HandleWaiting(UIController& ui) {
    // The game-over screen and its buttons, the touch-to-play button with A, Enter or Space:
    // the widgets' focus presses them (UiFocus).
    if (ui.isGameOver())
        return;
    SessionMenus* menus = ui.menus.get();
    const engine::Key drop = keys.key(ControlAction::QuickDrop);
    // A drop key of the player's own starts play too (Space, the default, is a confirm key of
    // the focus already); Start resumes when let go.
    const bool dropPressed = !engine::UiFocus::IsConfirmKey(drop) && Input::GetKeyDown(drop);
    const bool startDown = Input::GetPadButtonDown(PadButton::Start);
    const bool startUp = resumeOnStartUp_ && Input::GetPadButtonUp(PadButton::Start);
    if (!dropPressed && !startDown && !startUp)
        return;
    // Waiting behind the touch-to-play button, with nothing over it (a dialog, the settings).
    engine::Selectable* touch = menus ? menus->touchToPlayButton() : nullptr;
    const bool waiting = menus && menus->TouchToPlayUIBtn && menus->TouchToPlayUIBtn->visible() &&
                         engine::UiFocus::IsReachable(touch);
    if (!waiting) {
        resumeOnStartUp_ = false;
        return;
    }
    if (dropPressed) {
        menus->TouchToPlayBtn();
        return;
    }
    if (startDown)
        resumeOnStartUp_ = true;
    if (startUp) {
        resumeOnStartUp_ = false;
        menus->TouchToPlayBtn();
    }
}

}  // namespace game
