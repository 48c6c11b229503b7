#pragma once
// Stacks the active children of its node from the top down: each child spans the node's width
// (less the padding) and keeps its own height (sizeDelta.y). With fitHeight the node hangs from its
// parent's top edge with the stack's height (a scroll view's content). Lays out every frame, so
// children that appear or hide move the others.

#include "platform/ui/Widget.h"

namespace engine {

class VerticalLayoutGroup : public Widget {
  public:
    float spacing = 16.0f;
    float paddingTop = 0.0f, paddingBottom = 0.0f, paddingLeft = 0.0f, paddingRight = 0.0f;
    bool fitHeight = false;

    void LayoutNow();
    void Start() override { LayoutNow(); }
    void Update() override { LayoutNow(); }
    void Draw(const UiVisit&) override { LayoutNow(); }
};

}  // namespace engine
