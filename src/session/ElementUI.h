#pragma once
// An interface element that can be shown and hidden, with or without animation, and announces
// every change through VisibleChanged.

#include <functional>
#include <vector>

#include "platform/engine/Component.h"

namespace game {

class ElementUI : public engine::Component {
  public:
    using VisibleListener = std::function<void(ElementUI* sender, bool visible)>;

    // "StartPlay" = -1 (animated show) and raises VisibleChanged(true).
    void ShowWithAnim();
    // "StartPlay" = 1 (animated hide) and raises VisibleChanged(false).
    void HideWithAnim();
    // Immediate show / hide (alpha 1 / 0).
    void Show();
    void Hide();

    void AddVisibleListener(VisibleListener listener) {
        VisibleChanged.push_back(std::move(listener));
    }

    // Shown as far as the player can tell: animated in, or shown at once.
    bool visible() const { return visible_; }
    int startPlay() const { return startPlay_; }
    float alpha() const { return alpha_; }

  private:
    void Raise(bool visible);

    std::vector<VisibleListener> VisibleChanged;
    bool visible_ = true;
    int startPlay_ = 0;
    float alpha_ = 1.0f;
};

}  // namespace game
