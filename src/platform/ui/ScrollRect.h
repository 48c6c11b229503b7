#pragma once
// A scroll view: the node's rectangle is the viewport (its children are clipped to it) and
// `content`, a child, moves under the finger. A touch that starts on a button inside becomes
// a drag once the finger travels past a small threshold. After a drag the content glides and
// slows down; it never leaves the viewport's edges (content shorter than the viewport sits
// at its top / left). The mouse wheel over the viewport scrolls it too, and a widget the
// keyboard or a controller moves to is brought into view.

#include "platform/engine/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widget.h"

namespace engine {

class ScrollRect : public Widget {
  public:
    Ref<RectTransform> content;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    // Fraction of the glide speed left after one second.
    float decelerationRate = 0.135f;
    // Layout units the content moves per notch of the mouse wheel.
    float wheelStep = 150.0f;

    bool ClipsChildren() const override { return true; }
    bool IsRaycastTarget() const override { return true; }
    bool dragging() const { return dragging_; }
    glm::vec2 velocity() const { return velocity_; }

    // 1 shows the content's top, 0 its bottom (vertical scrolling).
    void SetVerticalNormalizedPosition(float t);
    float verticalNormalizedPosition() const;

    // From the canvas: the finger's movement in screen pixels.
    void OnBeginDrag();
    void OnDrag(glm::vec2 deltaPixels);
    void OnEndDrag();
    // From the canvas: the mouse wheel turned over the viewport, positive away from the player
    // (towards the content's top).
    void OnWheel(float notches);
    // Moves the content the least that shows `screenRect` (pixels, y up) whole inside the
    // viewport, or its top when it is taller than the viewport.
    void ScrollToShow(const UiRect& screenRect);

    void Update() override;

  private:
    // Moves the content by pixels on screen, then keeps it inside the viewport's edges.
    void MoveBy(glm::vec2 pixels);
    void Clamp();
    bool dragging_ = false;
    glm::vec2 velocity_{0.0f};   // pixels per second
    glm::vec2 dragSpeed_{0.0f};  // movement of the last drag frames, for the glide
};

}  // namespace engine
