/*
 * Mirrors a control's placement for the left hand and restores it for the right. Both are worked
 * out from one stored copy, taken at load or at the first change, so repeated switching can't
 * drift.
 */
#include "ui/HandedLayout.h"

#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"

namespace game {

void HandedLayout::Load() {
    Capture();
}

void HandedLayout::Capture() {
    // The layout before the first change is the right-hand one the screen was built with.
    auto* rt = node()->GetComponent<engine::RectTransform>();
    // A second capture could take a mirrored placement for the original.
    if (captured_ || !rt)
        return;
    anchorMin_ = rt->anchorMin;
    anchorMax_ = rt->anchorMax;
    pivot_ = rt->pivot;
    position_ = rt->anchoredPosition;
    captured_ = true;
}

void HandedLayout::SetLeftHanded(bool left) {
    left_ = left;
    Capture();
    auto* rt = node()->GetComponent<engine::RectTransform>();
    if (!rt || !captured_)
        return;
    if (!left) {
        rt->anchorMin = anchorMin_;
        rt->anchorMax = anchorMax_;
        rt->pivot = pivot_;
        rt->anchoredPosition = position_;
        return;
    }
    // Mirroring swaps the two edges: anchors 0.7 to 0.9 become 0.1 to 0.3.
    rt->anchorMin = {1.0f - anchorMax_.x, anchorMin_.y};
    rt->anchorMax = {1.0f - anchorMin_.x, anchorMax_.y};
    rt->pivot = {1.0f - pivot_.x, pivot_.y};
    rt->anchoredPosition = {-position_.x, position_.y};
}

}  // namespace game
