/*
 * Shows and hides in two ways that both end in Raise, which stores the state and tells the
 * listeners. The animated calls set only the animator's integer and leave the widgets' enabled
 * flags as they are. The immediate calls switch the widgets themselves and do not touch the
 * animator.
 */
#include "session/ElementUI.h"

#include "platform/anim/Animator.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/AnimPresets.h"

namespace game {

ElementUI* ElementUI::AddAnimated(engine::Node* node, glm::vec2 slide) {
    ShowHideStyle style;
    style.slide = slide;
    AnimPresets::PrepareFade(node);
    // Added before the ElementUI, whose Load looks for it on the node.
    node->AddComponent<engine::Animator>(AnimPresets::ShowHideByInt("StartPlay", -1, 1, style));
    return node->AddComponent<ElementUI>();
}

void ElementUI::Load() {
    animator = GetComponent<engine::Animator>();
}

void ElementUI::Start() {
    TakeWidgets();
}

void ElementUI::TakeWidgets() {
    // Looks up only what is still missing, so repeated calls from Start, Show and Hide keep the
    // widgets already found.
    if (!button)
        button = GetComponent<engine::Button>();
    if (!image)
        image = GetComponent<engine::Image>();
}

void ElementUI::ShowWithAnim() {
    if (animator)
        animator->SetInteger("StartPlay", -1);
    Raise(true);
}

void ElementUI::HideWithAnim() {
    if (animator)
        animator->SetInteger("StartPlay", 1);
    Raise(false);
}

void ElementUI::Show() {
    TakeWidgets();  // may come before the element's first frame
    if (button)
        button->SetEnabled(true);
    if (image) {
        image->SetEnabled(true);
        image->SetAlpha(1.0f);
    } else {
        engine::Log::Warning("ElementUI {}: no image to show", node()->name());
    }
    if (title)
        title->SetEnabled(true);
    if (icon)
        icon->SetEnabled(true);
    Raise(true);
}

void ElementUI::Hide() {
    TakeWidgets();
    if (button)
        button->SetEnabled(false);
    if (image) {
        image->SetEnabled(false);
        image->SetAlpha(0.0f);
    } else {
        engine::Log::Warning("ElementUI {}: no image to hide", node()->name());
    }
    if (title)
        title->SetEnabled(false);
    if (icon)
        icon->SetEnabled(false);
    Raise(false);
}

void ElementUI::Raise(bool visible) {
    // Set before the listeners run, so one that asks visible() gets the new state. Listeners are
    // told even when the state has not changed.
    visible_ = visible;
    // A listener may add listeners: go over a copy.
    auto listeners = VisibleChanged;
    for (auto& l : listeners)
        l(this, visible);
}

}  // namespace game
