#pragma once
// The scores a level's three stars ask for, shown beside the stars; its animation controller's
// bool "Show" brings the numbers in or out.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class StarsRequired : public engine::Component {
  public:
    // Takes its animation controller.
    void Load() override;

    // The three texts show thresholds 0, 1 and 2 in the general number format.
    void InitializeRequired(const std::vector<float>& starsHighscore);
    void ShowOrHide(bool show);
    // Flips "Show".
    void ShowOrHideAuto();
    bool shown() const;

    engine::Ref<engine::Text> star1Text;
    engine::Ref<engine::Text> star2Text;
    engine::Ref<engine::Text> star3Text;

  private:
    engine::Ref<engine::Animator> animator;
};

}  // namespace game
