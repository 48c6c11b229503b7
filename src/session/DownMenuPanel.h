#pragma once
// The bottom menu bar of the pause and game-over screens.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "session/ElementUI.h"

namespace game {

enum class MenuMode { MainMenu = 0, GameOver = 1 };

class DownMenuPanel : public engine::Component {
  public:
    void Load() override;

    void Show();
    void Hide();
    // Immediate switches: MainMenu hides the store-page button and shows settings and share;
    // GameOver shows the store-page button, hides settings and shows share; the daily well's
    // button shows in both unless `dailyShown` is off (in the daily well itself). The shown
    // buttons are then spread evenly over the bar, `buttonSpacing` apart or closer so that they
    // span at most `barSpan`, and the shop's sub-menu is kept above the shop button within it.
    void SetMenuMode(MenuMode mode);
    MenuMode menuMode() const { return mode_; }
    bool shown() const { return downPanel && downPanel->visible(); }

    engine::Ref<ElementUI> RecordsBtn;
    engine::Ref<ElementUI> ShopBtn;
    engine::Ref<ElementUI> SettingsBtn;
    engine::Ref<ElementUI> ShareBtn;
    engine::Ref<ElementUI> StarBtn;
    engine::Ref<ElementUI> DailyBtn;
    bool dailyShown = true;
    // The shop button's sub-menu (a sibling of the bar, centred under it) and its width.
    engine::Ref<engine::Node> shopSubMenu;
    float shopSubMenuWidth = 0.0f;
    float buttonSpacing = 250.0f;
    float barSpan = 1000.0f;

  private:
    void Arrange();

    engine::Ref<ElementUI> downPanel;
    MenuMode mode_ = MenuMode::MainMenu;
};

}  // namespace game
