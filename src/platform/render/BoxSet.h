#pragma once
// A set of screen rectangles that do not meet: where a frame is drawn again, what a layer of it
// covers. Boxes are x0, y0, x1, y1 in whole pixels, x1 and y1 past the last one; empty boxes are
// left out.

#include <glm/vec4.hpp>
#include <vector>

namespace engine {

using ScreenBox = glm::ivec4;

class BoxSet {
  public:
    // The pixels both boxes hold (empty when they do not meet).
    static ScreenBox Intersect(const ScreenBox& a, const ScreenBox& b);
    static bool Empty(const ScreenBox& b) { return b.z <= b.x || b.w <= b.y; }
    static bool Meet(const ScreenBox& a, const ScreenBox& b) {
        return a.x < b.z && b.x < a.z && a.y < b.w && b.y < a.w;
    }

    void Clear() { boxes_.clear(); }
    // Adds the box clamped to `limit`: merged with every box it meets (and the merged box with
    // every box that one meets), so the set stays apart. Covers at least what was added.
    void Add(ScreenBox box, const ScreenBox& limit);
    void Add(const BoxSet& other, const ScreenBox& limit);
    // The parts of `box` outside every box of the set, as boxes that do not meet.
    void Outside(const ScreenBox& box, std::vector<ScreenBox>& out) const;
    // The box around them all (empty for an empty set) and their area in pixels.
    ScreenBox Bounds() const;
    long Area() const;

    bool empty() const { return boxes_.empty(); }
    const std::vector<ScreenBox>& boxes() const { return boxes_; }

  private:
    std::vector<ScreenBox> boxes_;
};

}  // namespace engine
