#pragma once
// The settings panel of a level: control scheme, graphics quality, hand, camera shake, sound,
// music and the page of keys and gamepad. It is opened from the main menu shown while play is
// paused and fades in and out over half a second. The menu holds the current control mode, the one
// source of the scheme that GameControllers shows, and the hand that holds the phone, which decides
// on which side of the play screen the thumb controls (quick drop, rotation buttons) sit.
//
// Each fade is one per graphic: from the graphic's alpha at the call, one write per frame at
// a0 + (target - a0) * t, t growing by the frame's time over the fade's; it ends when t reaches
// 1 without a further write, so a fade-in from 0 at 60 frames per second ends at 29/30. A show
// during a hide's half second cancels the hide (its fades and the pending deactivation), and the
// other way round, so the panel never closes under a player who has just opened it.

#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Sequence.h"
#include "session/ControlMode.h"

namespace game {

class HandedLayout;
class SettingsPage;

class SettingsMenu : public engine::Component {
  public:
    // Hand values: 0 right, 1 left, stored under "Hand".
    static constexpr int kRightHand = 0;
    static constexpr int kLeftHand = 1;
    static constexpr float kFadeTime = 0.5f;

    // Collects every graphic under the menu's node (inactive ones included) and makes each
    // fully transparent, keeping its colour; reads the control mode and the hand (each the
    // default, with a warning, when the stored value is out of range).
    void Load() override;
    // Places the thumb controls for the stored hand.
    void Start() override;

    // Activates the panel and fades every collected graphic to alpha 1.
    void ShowMenu();
    // Fades every collected graphic to alpha 0 and deactivates the panel half a second later.
    void HideMenu();
    // The panel is open (shown and not being hidden).
    bool isOpen() const { return open_; }

    // The control-mode dropdown's change handler: the selected index becomes the mode, is
    // stored under "ControlMode" and is announced through OnChange.
    void ControlModeChange(engine::Dropdown* dropdown);
    // Stores the hand under "Hand" and moves the thumb controls to its side at once.
    void SetHand(int value);
    // Opens the page in place of the panel's rows, while the panel is open.
    void OpenPage();
    // The back key while the panel is open: true when the page took it (it ended a wait, or
    // closed); false when it is the panel's own (back to the main menu).
    bool BackInPage();

    // One fade of one graphic (see above); ends early when the graphic is gone.
    static engine::Sequence FadeTo(engine::Ref<engine::Graphic> element, float aValue, float aTime);

    // Raised after each change of mode.
    std::vector<std::function<void(ControlMode)>> OnChange;
    engine::Ref<engine::Node> panel;
    ControlMode controlMode = ControlMode::Simple;
    std::vector<engine::Ref<engine::Graphic>> graphicForFade;
    int hand = kRightHand;
    // The controls that follow the hand.
    std::vector<engine::Ref<HandedLayout>> handedControls;
    // The page of keys and gamepad; it closes with the panel, and the panel opens on its own
    // rows.
    engine::Ref<SettingsPage> page;

  private:
    void FadeAll(float alpha);
    engine::Sequence DeactivateLater();
    void ApplyHand();
    bool open_ = false;
};

}  // namespace game
