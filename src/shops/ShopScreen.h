#pragma once
// A shop scene's frame until its shop is built: the title, the balance, and the ways back to the
// level played last (the back button fades, the back key loads at once).

#include <string>

#include "lang/LangKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Ref.h"
#include "session/ScreenFader.h"

namespace game {

class ShopScreen : public engine::Component {
  public:
    explicit ShopScreen(const LangKey& title) : title_(title) {}

    void Start() override;
    void Update() override;
    void OnGui() override;

    // Back button: fade, then load the level played last.
    void BackToGame();

    engine::Ref<ScreenFader> fader;

    engine::GuiRect BackButtonRect() const;

  private:
    LangKey title_;
    float money_ = 0.0f;
    bool leaving_ = false;
};

}  // namespace game
