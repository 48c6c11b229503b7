/*
 * Walks the active children with a running offset `y` from the top edge, rewriting their anchors
 * but keeping their heights, so repeating the layout each frame gives the same result.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::LayoutNow() {
    if (!node())
        return;
    float y = paddingTop;
    bool first = true;
    for (Node* child : node()->children()) {
        if (!child->activeSelf())
            continue;
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt)
            continue;
        if (!first)
            y += spacing;
        first = false;
        float h = rt->sizeDelta.y;
        rt->anchorMin = {0.0f, 1.0f};
        rt->anchorMax = {1.0f, 1.0f};
        rt->pivot = {0.5f, 1.0f};
        rt->sizeDelta = {-(paddingLeft + paddingRight), h};
        // With padding 20 left and 10 right, the child is 30 narrower and shifts by 5, which
        // leaves exactly those margins.
        rt->anchoredPosition = {(paddingLeft - paddingRight) * 0.5f, -y};
        y += h;
    }
    if (fitHeight) {
        // The node hangs from its parent's top edge with the stack's height.
        if (RectTransform* own = node()->GetComponent<RectTransform>()) {
            own->anchorMin.y = own->anchorMax.y = 1.0f;
            own->pivot.y = 1.0f;
            // Two children of 50 with spacing 16 and no padding give 116.
            own->sizeDelta.y = y + paddingBottom;
        }
    }
}

}  // namespace engine
