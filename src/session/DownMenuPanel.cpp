/*
 * Animates the bar as a whole through the ElementUI on its own node. A mode change instead
 * switches single buttons at once, then lays out the row again. The mode leaves the records and
 * shop buttons alone, yet they take a place when visible.
 */
#include "session/DownMenuPanel.h"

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
    // Must follow the switches, since it reads each button's visible flag.
    Arrange();
}

void DownMenuPanel::Arrange() {
    std::vector<ElementUI*> shown;
    for (const engine::Ref<ElementUI>& e : {RecordsBtn, ShopBtn, SettingsBtn, ShareBtn, StarBtn})
        if (e && e->visible())
            shown.push_back(e.get());
    // Centres the row on 0: four buttons at spacing 250 stand at -375, -125, 125 and 375.
    const float middle = static_cast<float>(shown.size() - 1) * 0.5f;
    for (size_t i = 0; i < shown.size(); ++i)
        if (auto* rt = shown[i]->node()->GetComponent<engine::RectTransform>())
            rt->anchoredPosition.x = (static_cast<float>(i) - middle) * buttonSpacing;
}

}  // namespace game
