/*
 * Remembers the chosen hand and mirrors the node's rect transform, if present, to match.
 */
#include "ui/HandedLayout.h"

#include "platform/ui/RectTransform.h"

namespace game {

void HandedLayout::SetLeftHanded(bool left) {
    left_ = left;
    if (auto* rt = engine::RectTransform::Of(node()))
        rt->mirrored = left;
}

}  // namespace game
