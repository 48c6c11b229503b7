#include "session/SettingsMenu.h"

#include "core/PrefKeys.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Graphic.h"
#include "session/SettingsPage.h"
#include "ui/HandedLayout.h"

namespace game {

void SettingsMenu::Load() {
    graphicForFade.clear();
    std::vector<engine::Graphic*> graphics;
    node()->GetComponentsInChildren<engine::Graphic>(graphics);
    for (engine::Graphic* g : graphics) {
        g->SetAlpha(0.0f);
        graphicForFade.emplace_back(g);
    }
    // A first start stores the scheme and the quality in effect: the dropdowns that also store
    // them start only when the panel first opens.
    PrefKeys::ControlMode.StoreFallbackIfMissing();
    if (!PrefKeys::Quality.Has())
        PrefKeys::Quality.Set(engine::QualitySettings::GetQualityLevel());
    controlMode = static_cast<ControlMode>(PrefKeys::ControlMode.Get());
    hand = PrefKeys::Hand.Get();
}

void SettingsMenu::Start() {
    ApplyHand();
}

void SettingsMenu::ShowMenu() {
    StopAllSequences();  // a hide still running ends here, its deactivation with it
    open_ = true;
    // A hide cut short never reached its own Close, so a page that was only left is closed here.
    if (page)
        page->Close();
    if (panel)
        panel->SetActive(true);
    FadeAll(1.0f);
}

void SettingsMenu::HideMenu() {
    StopAllSequences();
    open_ = false;
    // A list left open on the panel goes with it at once rather than outliving the fade.
    if (engine::Dropdown* open = engine::Canvas::openPopup())
        open->ClosePopup();
    // The page waits for nothing any more; it fades out with the panel.
    if (page)
        page->Leave();
    FadeAll(0.0f);
    StartSequence(DeactivateLater());
}

void SettingsMenu::FadeAll(float alpha) {
    for (const engine::Ref<engine::Graphic>& g : graphicForFade)
        if (g)
            StartSequence(FadeTo(g, alpha, kFadeTime));
}

engine::Sequence SettingsMenu::DeactivateLater() {
    co_await engine::Seconds(kFadeTime);
    // The panel goes inactive before the page closes, because closing brings the rows back and
    // they would show for a moment.
    if (panel)
        panel->SetActive(false);
    if (page)
        page->Close();
}

engine::Sequence SettingsMenu::FadeTo(engine::Ref<engine::Graphic> element, float aValue,
                                      float aTime) {
    if (!element)
        co_return;
    const float a0 = element->alpha();
    float t = 0.0f;
    // With frames of 0.125 s and a fade of 0.5 s, t grows by 0.25: going from 1 to 0 writes 1,
    // 0.75, 0.5 and 0.25, then ends. On a hide the deactivation takes away the rest.
    while (t < 1.0f) {
        element->SetAlpha(a0 + (aValue - a0) * t);
        co_await engine::NextFrame();
        // The graphic may be destroyed during the wait, so it is tested again before the next
        // write.
        if (!element)
            co_return;
        t += engine::Time::deltaTime() / aTime;
    }
}

void SettingsMenu::ControlModeChange(engine::Dropdown* dropdown) {
    if (!dropdown || dropdown->value() < 0 || dropdown->value() >= kControlModeCount)
        return;
    controlMode = static_cast<ControlMode>(dropdown->value());
    PrefKeys::ControlMode.Set(static_cast<std::int32_t>(controlMode));
    for (const auto& listener : OnChange)
        if (listener)
            listener(controlMode);
}

void SettingsMenu::SetHand(int value) {
    hand = value == kLeftHand ? kLeftHand : kRightHand;
    PrefKeys::Hand.Set(hand);
    ApplyHand();
}

void SettingsMenu::OpenPage() {
    // open_ is already false while a hide fades, so the page cannot open on a closing panel.
    if (!open_ || !page)
        return;
    if (engine::Dropdown* open = engine::Canvas::openPopup())
        open->ClosePopup();
    page->Open();
}

bool SettingsMenu::BackInPage() {
    return page && page->Back();
}

void SettingsMenu::ApplyHand() {
    for (const engine::Ref<HandedLayout>& control : handedControls)
        if (control)
            control->SetLeftHanded(hand == kLeftHand);
}

}  // namespace game
