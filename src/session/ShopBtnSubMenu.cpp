#include "session/ShopBtnSubMenu.h"

#include "core/CoreAudio.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Canvas.h"
#include "session/ElementUI.h"

namespace game {

void ShopBtnSubMenu::Load() {
    if (parentElement)
        parentElement->AddVisibleListener(
            [self = engine::Ref<ShopBtnSubMenu>(this)](ElementUI* sender, bool visible) {
                // The parent may call this after the component is gone; the captured Ref then
                // tests false.
                if (self)
                    self->HideIfParentHided(sender, visible);
            });
}

void ShopBtnSubMenu::ShopSubMenuBtn() {
    CoreAudio::PlayAudio(SoundEffect::Click, false);
    if (subMenuShowed_) {
        if (subElement)
            subElement->HideWithAnim();
        subMenuShowed_ = false;
    } else {
        if (subElement)
            subElement->ShowWithAnim();
        subMenuShowed_ = true;
    }
    // The game-over panel makes way for the sub-menu under it; in landscape the sub-menu opens
    // beside the bottom bar, clear of the panel.
    if (gameOverMenu)
        gameOverMenu->SetBool("ShopMenu", subMenuShowed_ && !engine::Canvas::landscape());
}

void ShopBtnSubMenu::HideIfParentHided(ElementUI* /*sender*/, bool visible) {
    // Showing the parent again does not reopen the sub-menu.
    if (visible)
        return;
    if (subElement)
        subElement->HideWithAnim();
    subMenuShowed_ = false;  // "ShopMenu" stays as it was
}

}  // namespace game
