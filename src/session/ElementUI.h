#pragma once
// An interface element that can be shown and hidden, with or without animation, and announces
// every change through VisibleChanged. Its look is held by its widgets (image, optional button
// and caption) and its animation controller (integer "StartPlay": -1 plays the show, 1 the
// hide).

#include <functional>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class ElementUI : public engine::Component {
  public:
    using VisibleListener = std::function<void(ElementUI* sender, bool visible)>;

    // Makes `node` an element whose animated show and hide fade it in and out, sliding it in
    // from `slide` (canvas units from its shown place) when that is not zero.
    static ElementUI* AddAnimated(engine::Node* node, glm::vec2 slide = {0.0f, 0.0f});

    // Takes the animation controller of its node.
    void Load() override;
    // Takes its button and image from its node.
    void Start() override;

    // "StartPlay" = -1 (animated show), then VisibleChanged(true).
    void ShowWithAnim();
    // "StartPlay" = 1 (animated hide), then VisibleChanged(false).
    void HideWithAnim();
    // At once: enables the button, image and caption and sets the image's alpha to 1.
    void Show();
    // At once: disables them and sets the image's alpha to 0.
    void Hide();

    void AddVisibleListener(VisibleListener listener) {
        VisibleChanged.push_back(std::move(listener));
    }

    // Shown as far as the last call says (animated in, or shown at once).
    bool visible() const { return visible_; }

    engine::Ref<engine::Text> title;
    // An icon drawn over the image, shown and hidden with it.
    engine::Ref<engine::Image> icon;

  private:
    void Raise(bool visible);
    void TakeWidgets();

    std::vector<VisibleListener> VisibleChanged;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Animator> animator;
    bool visible_ = true;
};

}  // namespace game
