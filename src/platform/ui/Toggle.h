#pragma once
// An on/off switch. A press flips it and tells the listeners. When `graphic` is set (a check
// mark) it is enabled exactly while the toggle is on; otherwise the toggle draws a switch
// (track and knob) in its rectangle.

#include "platform/ui/Selectable.h"

namespace engine {

class Toggle : public Selectable {
  public:
    UiEvent<bool> onValueChanged;
    Ref<Graphic> graphic;
    glm::vec4 onColor{0.27f, 0.75f, 0.36f, 1.0f};
    glm::vec4 offColor{0.45f, 0.48f, 0.55f, 1.0f};
    glm::vec4 knobColor{1.0f};

    bool isOn() const { return isOn_; }
    // Changes the state and, when it changed, tells the listeners.
    void SetIsOn(bool on);
    // Changes the state without telling anyone (showing a stored setting).
    void SetIsOnWithoutNotify(bool on);

    void OnClick() override;
    void Draw(const UiVisit& v) override;

  private:
    void SyncGraphic();
    bool isOn_ = false;
};

}  // namespace engine
