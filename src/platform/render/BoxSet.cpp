/*
 * Keeps a region of pixels as rectangles that share no pixel, trading exactness for few boxes.
 * Adding grows a box over whatever it overlaps, so the set may cover pixels nobody added;
 * subtracting the set from a box is exact. The area sum relies on that separation.
 */
#include "platform/render/BoxSet.h"

#include <algorithm>

namespace engine {

ScreenBox BoxSet::Intersect(const ScreenBox& a, const ScreenBox& b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::min(a.z, b.z), std::min(a.w, b.w)};
}

void BoxSet::Add(ScreenBox box, const ScreenBox& limit) {
    box = Intersect(box, limit);
    if (Empty(box))
        return;
    // The scan restarts after each merge because the grown box may now reach boxes already passed.
    // It ends because every merge removes one box.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes_.size(); ++i)
            if (Meet(boxes_[i], box)) {
                // Copied, since the erase below shifts the vector's elements.
                const ScreenBox o = boxes_[i];
                box = {std::min(o.x, box.x), std::min(o.y, box.y), std::max(o.z, box.z),
                       std::max(o.w, box.w)};
                boxes_.erase(boxes_.begin() + static_cast<long>(i));
                merged = true;
                break;
            }
    }
    boxes_.push_back(box);
}

void BoxSet::Add(const BoxSet& other, const ScreenBox& limit) {
    // The other set must not be this one: adding changes the vector being looped over.
    for (const ScreenBox& b : other.boxes_)
        Add(b, limit);
}

void BoxSet::Outside(const ScreenBox& box, std::vector<ScreenBox>& out) const {
    if (Empty(box))
        return;
    // Cut away one box of the set at a time from what is left of `box`.
    std::vector<ScreenBox> pieces = {box}, next;
    for (const ScreenBox& cut : boxes_) {
        next.clear();
        for (const ScreenBox& p : pieces) {
            if (!Meet(p, cut)) {
                next.push_back(p);
                continue;
            }
            // Bands above and below the cut, then what is left and right of it between them.
            const int y0 = std::max(p.y, cut.y), y1 = std::min(p.w, cut.w);
            if (p.y < y0)
                next.push_back({p.x, p.y, p.z, y0});
            if (y1 < p.w)
                next.push_back({p.x, y1, p.z, p.w});
            if (p.x < cut.x)
                next.push_back({p.x, y0, cut.x, y1});
            if (cut.z < p.z)
                next.push_back({cut.z, y0, p.z, y1});
        }
        pieces.swap(next);
    }
    // Appended, so earlier contents of the caller's list stay.
    out.insert(out.end(), pieces.begin(), pieces.end());
}

ScreenBox BoxSet::Bounds() const {
    if (boxes_.empty())
        return ScreenBox(0);
    ScreenBox b = boxes_.front();
    for (const ScreenBox& o : boxes_)
        b = {std::min(b.x, o.x), std::min(b.y, o.y), std::max(b.z, o.z), std::max(b.w, o.w)};
    return b;
}

long BoxSet::Area() const {
    long area = 0;
    for (const ScreenBox& b : boxes_)
        area += static_cast<long>(b.z - b.x) * (b.w - b.y);
    return area;
}

}  // namespace engine
