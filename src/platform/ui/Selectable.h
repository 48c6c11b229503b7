#pragma once
// A widget the player presses: the base of Button, Toggle and Dropdown. It tints its target
// graphic (the first Graphic on its node unless set) by state: normal, pressed while a finger
// holds it, disabled while not interactable. It is interactable when its own flag is set and
// no canvas group above it says otherwise. The keyboard and a controller reach it through the
// focus (UiFocus).

#include <functional>
#include <glm/vec4.hpp>

#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/Widget.h"

namespace engine {

class Selectable : public Widget {
  public:
    bool interactable = true;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;

    // --- keyboard and controller (UiFocus) ---
    // With nothing focused, the widget in reach of the highest priority takes the focus (ties:
    // the topmost, then the leftmost).
    int focusPriority = 0;
    // Seconds the widget must have been in reach before a confirm key presses it.
    float confirmDelay = 0.0f;
    // A direction while the widget has the focus: true when the widget used it (a carousel's
    // button shows the next item), false to let the focus move.
    std::function<bool(UiFocus::Direction)> onNavigate;
    // The node the focus ring goes around (a full-screen button's caption); its own otherwise.
    Ref<Node> focusFrame;

    void SetInteractable(bool on) {
        interactable = on;
        RefreshTint();
    }
    // Own flag, enabled and active, and every canvas group above allows it.
    bool IsInteractable() const;
    bool pressed() const { return pressed_; }
    Graphic* target() const;

    bool IsRaycastTarget() const override { return true; }
    void Update() override { RefreshTint(); }
    void OnEnable() override;
    void OnDisable() override;
    // Real time from which the widget's `confirmDelay` counts: when it was last shown, or
    // when a confirm it refused was pressed (UiFocus).
    float confirmWaitFrom() const { return confirmWaitFrom_; }
    void RestartConfirmWait();

    // Called by the canvas: a finger went down on it, left or came back over it, and a
    // completed press (Began and Ended over it).
    void SetPressed(bool pressed);
    virtual void OnClick() {}

  protected:
    void RefreshTint();

  private:
    bool pressed_ = false;
    float confirmWaitFrom_ = 0.0f;
    mutable Ref<Graphic> autoTarget_;
};

}  // namespace engine
