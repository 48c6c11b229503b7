#pragma once
// Where the overlay of this frame differs from the last one's: the boxes of the Gui commands
// that appeared, went, changed, or moved before or behind the others. Everything else draws the
// same pixels as before (a cached picture of the overlay stays right there).

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/render/BoxSet.h"
#include "platform/render/Overlay.h"

namespace engine {

class OverlayDiff {
  public:
    // Adds the changed boxes to `changed`, turned into the frame's rows counted from the bottom
    // (of a frame `height` pixels high), grown to whole pixels and a pixel beyond for the shapes'
    // soft edges, and clamped to `limit`.
    void Compare(const std::vector<OverlaySpan>& before, const std::vector<OverlaySpan>& now,
                 int height, const ScreenBox& limit, BoxSet& changed);
    // A span's box in the frame's rows from the bottom, in whole pixels.
    static ScreenBox FrameBox(const OverlaySpan& span, int height);

  private:
    std::vector<std::pair<uint64_t, size_t>> before_;  // looks, sorted, with their places
    std::vector<char> matched_;
};

}  // namespace engine
