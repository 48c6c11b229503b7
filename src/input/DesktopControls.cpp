#include "input/DesktopControls.h"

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
        heldArrow_ = -1;
        HandleTouchToPlay();
        return;
    }

    for (int code = 0; code < 4; ++code)
        if (Input::GetKeyDown(kArrows[code])) {
            ui->MoveBlock(code);
            heldArrow_ = code;
            heldFor_ = 0.0f;
            sinceRepeat_ = 0.0f;
        }
    if (heldArrow_ >= 0) {
        if (!Input::GetKey(kArrows[heldArrow_])) {
            heldArrow_ = -1;
        } else if (!Input::GetKeyDown(kArrows[heldArrow_])) {
            const float dt = engine::Time::unscaledDeltaTime();
            heldFor_ += dt;
            if (heldFor_ >= repeatDelay) {
                sinceRepeat_ += dt;
                if (sinceRepeat_ >= repeatInterval) {
                    sinceRepeat_ = 0.0f;
                    ui->MoveBlock(heldArrow_);
                }
            }
        }
    }
    if (ui->Pause())
        return;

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
