/*
 * Each state change stores the value before syncing the check mark and, through SetIsOn, calling
 * the listeners, so a listener already reads the new state; Draw paints a switch when no graphic
 * is set.
 */
#include "platform/ui/Toggle.h"

#include <algorithm>

namespace engine {

void Toggle::SetIsOn(bool on) {
    // Also ends the loop when a listener sets the same value back.
    if (isOn_ == on)
        return;
    isOn_ = on;
    SyncGraphic();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    SyncGraphic();
}

void Toggle::OnClick() {
    if (IsInteractable())
        SetIsOn(!isOn_);
}

void Toggle::SyncGraphic() {
    if (Graphic* g = graphic.get())
        g->SetEnabled(isOn_);
}

void Toggle::Draw(const UiVisit& v) {
    if (graphic)
        return;
    GuiRect r = v.gui();
    // A pill-shaped track of 2:1 at the right of the rectangle, the knob at its on/off end.
    float h = std::min(r.height, r.width * 0.5f);
    // A 200 by 60 rectangle gives h = 60 and a track 120 wide that starts 80 from the left.
    float w = h * 2.0f;
    GuiRect track{r.x + r.width - w, r.y + (r.height - h) * 0.5f, w, h};
    glm::vec4 tint = pressed() ? pressedColor : (IsInteractable() ? normalColor : disabledColor);
    glm::vec4 c = (isOn_ ? onColor : offColor) * tint;
    c.a *= v.alpha;
    Gui::DrawRect(track, c, h * 0.5f);
    glm::vec4 k = knobColor * tint;
    k.a *= v.alpha;
    float radius = h * 0.4f;
    float cx = isOn_ ? track.x + w - h * 0.5f : track.x + h * 0.5f;
    Gui::DrawCircle({cx, track.y + h * 0.5f}, radius, k, true);
}

}  // namespace engine
