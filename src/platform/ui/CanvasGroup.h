#pragma once
// Alpha and touch switches for a whole panel: `alpha` multiplies every graphic below the node,
// `interactable` false makes the buttons below refuse presses, `blocksRaycasts` false lets
// touches pass through the panel. A group whose alpha (with the groups above) is zero is
// neither drawn nor touchable.

#include <algorithm>
#include <vector>

#include "platform/ui/Widget.h"

namespace engine {

class CanvasGroup : public Widget {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float a) { alpha = a; }

    CanvasGroup() { live_.push_back(this); }
    ~CanvasGroup() override { std::erase(live_, this); }
    // Every group in existence (few: one per panel), so checks need not search nodes for them.
    static const std::vector<CanvasGroup*>& live() { return live_; }

  private:
    static inline std::vector<CanvasGroup*> live_;
};

}  // namespace engine
