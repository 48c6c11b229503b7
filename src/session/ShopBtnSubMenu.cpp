/*
 * Keeps a sub-menu in step with its button and its parent element. Each press flips subMenuShowed_
 * and passes the new value to the animator, while hiding the parent only ever closes.
 */
#include "session/ShopBtnSubMenu.h"

#include "core/CoreAudio.h"
#include "platform/anim/Animator.h"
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
    if (gameOverMenu)
        gameOverMenu->SetBool("ShopMenu", subMenuShowed_);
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
