/*
 * Switches the bottom bar between its two sets of buttons and lays out those that are shown.
 * SetMenuMode first settles the visibility of the buttons that depend on the mode, then Arrange
 * places the visible ones and moves the shop's sub-menu after its button.
 */
#include "session/DownMenuPanel.h"

#include <algorithm>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

void DownMenuPanel::Load() {
    downPanel = GetComponent<ElementUI>();
    if (!downPanel)
        downPanel = node()->AddComponent<ElementUI>();
}

void DownMenuPanel::Show() {
    if (downPanel)
        downPanel->ShowWithAnim();
}

void DownMenuPanel::Hide() {
    if (downPanel)
        downPanel->HideWithAnim();
}

void DownMenuPanel::SetMenuMode(MenuMode mode) {
    mode_ = mode;
    auto set = [](const engine::Ref<ElementUI>& e, bool show) {
        if (!e)
            return;
        if (show)
            e->Show();
        else
            e->Hide();
    };
    const bool gameOver = mode == MenuMode::GameOver;
    set(StarBtn, gameOver);
    set(SettingsBtn, !gameOver);
    set(ShareBtn, true);
    set(DailyBtn, dailyShown);
    // Comes after the switches above, because Arrange picks its buttons by visible().
    Arrange();
}

void DownMenuPanel::Arrange() {
    std::vector<ElementUI*> shown;
    // The daily well's button in the middle of the bar, where the eye falls first.
    for (const engine::Ref<ElementUI>& e :
         {RecordsBtn, ShopBtn, DailyBtn, SettingsBtn, ShareBtn, StarBtn})
        if (e && e->visible())
            shown.push_back(e.get());
    if (shown.empty())
        return;
    // Five buttons get min(250, 1000 / 5) = 200 and stand at -400 to 400; three keep 250 and stand
    // at -250, 0 and 250. The empty case has returned above, so the division is never by 0.
    const float spacing = std::min(buttonSpacing, barSpan / static_cast<float>(shown.size()));
    const float middle = static_cast<float>(shown.size() - 1) * 0.5f;
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rt = shown[i]->node()->GetComponent<engine::RectTransform>())
            rt->anchoredPosition.x = (static_cast<float>(i) - middle) * spacing;
    auto* shop = ShopBtn ? ShopBtn->node()->GetComponent<engine::RectTransform>() : nullptr;
    auto* sub = shopSubMenu ? shopSubMenu->GetComponent<engine::RectTransform>() : nullptr;
    if (shop && sub) {
        // A sub-menu wider than the bar would make this negative and turn the clamp's bounds
        // round, which std::clamp does not allow; 0 centres it instead.
        const float reach = std::max(0.0f, (barSpan - shopSubMenuWidth) * 0.5f);
        sub->anchoredPosition.x = std::clamp(shop->anchoredPosition.x, -reach, reach);
    }
}

}  // namespace game
