#include "input/DesktopControls.h"

#include <algorithm>

#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"
#include "session/ElementUI.h"
#include "session/UIController.h"

namespace game {

namespace {
using engine::Input;
using engine::Key;

constexpr Key kArrows[4] = {Key::Right, Key::Left, Key::Up, Key::Down};
}  // namespace

void DesktopControls::Start() {
    if (!uiController)
        uiController = engine::FindObjectOfType<UIController>();
}

void DesktopControls::Update() {
    UIController* ui = uiController.get();
    if (!ui)
        return;
    if (ui->Pause()) {
        repeat.Clear();
        HandleTouchToPlay();
        return;
    }
    HandleArrows(*ui);

    if (Input::GetKeyDown(Key::W))
        ui->RotateBlock(0);
    if (Input::GetKeyDown(Key::S))
        ui->RotateBlock(1);
    if (Input::GetKeyDown(Key::D))
        ui->RotateBlock(2);
    if (Input::GetKeyDown(Key::A))
        ui->RotateBlock(3);
    if (Input::GetKeyDown(Key::Q))
        ui->RotateCamera(true);
    if (Input::GetKeyDown(Key::E))
        ui->RotateCamera(false);
    if (Input::GetKeyDown(Key::Space))
        ui->AcceleratedFall();
}

void DesktopControls::HandleArrows(UIController& ui) {
    bool pressed[4] = {}, held[4] = {};
    for (int code = 0; code < 4; ++code) {
        pressed[code] = Input::GetKeyDown(kArrows[code]);
        held[code] = Input::GetKey(kArrows[code]);
        if (pressed[code])
            ui.MoveBlock(code);
    }
    const int again = repeat.Frame(pressed, held, engine::Time::unscaledDeltaTime());
    if (again >= 0)
        ui.MoveBlock(again);
}

int DesktopControls::ArrowRepeat::Frame(const bool (&pressed)[4], const bool (&held)[4], float dt) {
    const int repeating = held_.empty() ? -1 : held_.back();
    std::erase_if(held_, [&](int code) { return !held[code]; });
    bool anyPressed = false;
    for (int code = 0; code < 4; ++code) {
        if (!pressed[code])
            continue;
        anyPressed = true;
        std::erase(held_, code);
        if (held[code])
            held_.push_back(code);
    }
    if (held_.empty())
        return -1;
    if (anyPressed || held_.back() != repeating) {
        // A new press, or the repeat handed back to an arrow still held: the delay first.
        untilRepeat_ = delay;
        return -1;
    }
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

void DesktopControls::HandleTouchToPlay() {
    UIController* ui = uiController.get();
    // Space stands in for a tap on the touch-to-play screen (the button itself takes taps); the
    // settings menu and the game-over screen hide that button.
    if (ui->isGameOver() || !ui->TouchToPlayUIBtn || !ui->TouchToPlayUIBtn->visible())
        return;
    if (Input::GetKeyDown(Key::Space))
        ui->TouchToPlayBtn();
}

}  // namespace game
