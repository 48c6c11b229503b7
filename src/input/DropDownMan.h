#pragma once
// A dropdown of the settings panel: fills its title and options in the player's language when
// it starts, selects the stored value and applies what the player picks. The control-mode
// dropdown selects the stored mode (creating "ControlMode" with Simple when missing; its change
// handler is the settings menu's ControlModeChange). The graphics dropdown applies the stored
// quality level again at start and applies and stores each new one at once. The hand dropdown
// stores the hand and moves the thumb controls of the play screen to its side.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class SettingsMenu;
class UIController;

class DropDownMan : public engine::Component {
  public:
    enum class TypeDrop { GraphisSetting = 0, ControlMode = 1, HandMode = 2 };

    void Start() override;

    // The graphics dropdown's change handler: applies the selected level.
    void ChangeGraphics();
    // Keeps the display awake for the rest of the run, then switches the renderer to quality
    // preset `drop` (0, 1 or 2) at once and stores it under "Quality"; other values change
    // nothing further.
    void ChangeGraphicsInt(int drop);
    // The hand dropdown's change handler.
    void ChangeHand();

    TypeDrop DropDownType = TypeDrop::GraphisSetting;
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Dropdown> dropdown;
    engine::Ref<UIController> uiController;
    // The menu the dropdown belongs to (the hand goes through it).
    engine::Ref<SettingsMenu> settingsMenu;
};

}  // namespace game
