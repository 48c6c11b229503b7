#include "session/DownMenuPanel.h"

#include "platform/engine/Node.h"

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
}

}  // namespace game
