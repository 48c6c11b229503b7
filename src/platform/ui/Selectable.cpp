/*
 * Decides whether a widget can be pressed and shows that as a tint on one graphic. SetPressed
 * stores the finger's state, and RefreshTint picks the colour, with disabled winning over pressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled())
        return false;
    // A group that is not interactable switches off everything below its node.
    for (const CanvasGroup* g : CanvasGroup::live()) {
        // Only an enabled group that refuses interaction can block, so the walk up the parents is
        // skipped for the others.
        if (g->interactable || !g->enabled() || !g->node())
            continue;
        for (const Node* n = node(); n; n = n->parent())
            if (n == g->node())
                return false;
    }
    return true;
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get())
        return g;
    // The graphic found is kept, and the search repeats only while there is none; a set
    // targetGraphic goes first.
    if (!autoTarget_ && node())
        autoTarget_ = node()->GetComponent<Graphic>();
    return autoTarget_.get();
}

void Selectable::SetPressed(bool pressed) {
    pressed_ = pressed;
    RefreshTint();
}

void Selectable::OnEnable() {
    RestartConfirmWait();
}

void Selectable::RestartConfirmWait() {
    confirmWaitFrom_ = Time::realtimeSinceStartup();
}

void Selectable::OnDisable() {
    // Cleared so that the widget does not come back still pressed.
    pressed_ = false;
    if (Graphic* g = target())
        g->SetTint(glm::vec4(1.0f));
}

void Selectable::RefreshTint() {
    Graphic* g = target();
    if (!g)
        return;
    if (!IsInteractable())
        g->SetTint(disabledColor);
    else if (pressed_)
        g->SetTint(pressedColor);
    else
        g->SetTint(normalColor);
}

}  // namespace engine
