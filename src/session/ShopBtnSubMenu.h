#pragma once
// The shop button of the bottom menu bar: it folds out the sub-menu of the three shops, and the
// sub-menu closes whenever the element it belongs to is hidden.

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ElementUI;

class ShopBtnSubMenu : public engine::Component {
  public:
    // Follows the visibility of `parentElement`.
    void Load() override;

    // Bound to the shop button: opens or closes the sub-menu.
    void ShopSubMenuBtn();
    // Closes the sub-menu when the parent element is hidden.
    void HideIfParentHided(ElementUI* sender, bool visible);

    bool subMenuShowed() const { return subMenuShowed_; }

    engine::Ref<ElementUI> parentElement;
    engine::Ref<ElementUI> subElement;
    engine::Ref<engine::Animator> gameOverMenu;  // bool "ShopMenu"

  private:
    bool subMenuShowed_ = false;
};

}  // namespace game
