#include "platform/render/OverlayDiff.h"

#include <algorithm>
#include <cmath>

namespace engine {

ScreenBox OverlayDiff::FrameBox(const OverlaySpan& span, int height) {
    const glm::vec4& b = span.box;
    if (!(b.z > b.x && b.w > b.y))
        return ScreenBox(0);
    // Clamped before turning into whole pixels (a shape far off screen may lie anywhere).
    auto pixel = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    const int x0 = pixel(std::floor(b.x)) - 1, x1 = pixel(std::ceil(b.z)) + 1;
    const int top = pixel(std::floor(b.y)) - 1, bottom = pixel(std::ceil(b.w)) + 1;
    return {x0, height - bottom, x1, height - top};
}

void OverlayDiff::Compare(const std::vector<OverlaySpan>& before,
                          const std::vector<OverlaySpan>& now, int height, const ScreenBox& limit,
                          BoxSet& changed) {
    before_.clear();
    for (size_t i = 0; i < before.size(); ++i)
        before_.emplace_back(before[i].look, i);
    std::sort(before_.begin(), before_.end());
    matched_.assign(before.size(), 0);
    // Each command of this frame takes the first unmatched one of the last frame that looks the
    // same; one that would be taken from before the last one taken has moved in the drawing
    // order, and counts as changed (with the one it would have taken).
    size_t last = 0;
    bool any = false;
    for (const OverlaySpan& span : now) {
        auto it =
            std::lower_bound(before_.begin(), before_.end(), std::make_pair(span.look, size_t{0}));
        while (it != before_.end() && it->first == span.look && matched_[it->second])
            ++it;
        if (it != before_.end() && it->first == span.look && (!any || it->second > last)) {
            matched_[it->second] = 1;
            last = it->second;
            any = true;
        } else {
            changed.Add(FrameBox(span, height), limit);
        }
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!matched_[i])
            changed.Add(FrameBox(before[i], height), limit);
}

}  // namespace engine
