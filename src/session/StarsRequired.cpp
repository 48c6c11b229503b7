/*
 * Writes star thresholds into three texts and shows or hides them through one animator bool, which
 * is itself the only record of the state.
 */
#include "session/StarsRequired.h"

#include "lang/NumberText.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Text.h"

namespace game {

void StarsRequired::Load() {
    animator = GetComponent<engine::Animator>();
}

void StarsRequired::InitializeRequired(const std::vector<float>& starsHighscore) {
    engine::Text* texts[3] = {star1Text.get(), star2Text.get(), star3Text.get()};
    for (size_t i = 0; i < 3; ++i)
        if (texts[i])
            texts[i]->SetText(i < starsHighscore.size() ? NumberText::General(starsHighscore[i])
                                                        : std::string());
}

void StarsRequired::ShowOrHide(bool show) {
    if (animator)
        animator->SetBool("Show", show);
}

void StarsRequired::ShowOrHideAuto() {
    ShowOrHide(!shown());
}

bool StarsRequired::shown() const {
    // Without an animator this is false, and toggling then does nothing.
    return animator && animator->GetBool("Show");
}

}  // namespace game
