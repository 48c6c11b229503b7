#pragma once
// A shop scene's frame until its shop is built: the title, the balance, and the ways back to the
// level played last (the back button fades, the back key loads at once).

#include "lang/LangKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "session/ScreenFader.h"

namespace engine {
class Node;
class Text;
}  // namespace engine

namespace game {

class ShopScreen : public engine::Component {
  public:
    // Builds the screen's widgets under `root` (which gets the canvas) and the screen itself.
    static ShopScreen* Build(engine::Node* root, const LangKey& title);

    // Uncovers the scene and shows the balance ("Money" is made with 0 when missing).
    void Start() override;
    // The back key leaves at once.
    void Update() override;

    // Back button: fade, then load the level played last.
    void BackToGame();

    engine::Ref<ScreenFader> fader;
    engine::Ref<engine::Text> moneyText;

  private:
    bool leaving_ = false;
};

}  // namespace game
