#pragma once
// Alpha and touch switches for a whole panel: `alpha` multiplies every graphic below the node,
// `interactable` false makes the buttons below refuse presses, `blocksRaycasts` false lets
// touches pass through the panel. A group whose alpha (with the groups above) is zero is
// neither drawn nor touchable.

#include "platform/ui/Widget.h"

namespace engine {

class CanvasGroup : public Widget {
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    void SetAlpha(float a) { alpha = a; }

    CanvasGroup() { ++live_; }
    ~CanvasGroup() override { --live_; }
    // Groups in existence; when there are none, nothing needs to look for one.
    static int live() { return live_; }

  private:
    static inline int live_ = 0;
};

}  // namespace engine
