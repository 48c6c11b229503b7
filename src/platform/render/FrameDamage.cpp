#include "platform/render/FrameDamage.h"

namespace engine {

void FrameDamage::Begin(const ScreenBox& size, bool kept) {
    if (size != size_)
        known_ = false;
    size_ = size;
    kept_ = kept && known_;
    partial_ = false;
    sceneSeen_ = false;
    fresh_.Clear();
    drawnNow_.Clear();
    changed_.Clear();
}

bool FrameDamage::Scene(bool fromLayer, uint64_t version, glm::ivec2 shift, const BoxSet& drawn,
                        const BoxSet& relaid, std::vector<ScreenBox>& restore) {
    restore.clear();
    if (sceneSeen_) {
        // A further 3D pass this frame: one that starts from the layer draws the whole frame
        // again; another draws over it where it says, the layer copied there first where this
        // frame has not drawn yet.
        if (fromLayer || !partial_) {
            partial_ = false;
            fresh_.Clear();
            fresh_.Add(size_, size_);
            restore.push_back(size_);
        } else {
            for (const ScreenBox& b : drawn.boxes())
                fresh_.Outside(b, restore);
            for (const ScreenBox& b : restore)
                fresh_.Add(b, size_);
        }
        drawnNow_.Add(drawn, size_);
        return partial_;
    }
    sceneSeen_ = true;
    partial_ = kept_ && fromLayer && version == version_ && shift == shift_;
    version_ = fromLayer ? version : ~0ull;
    shift_ = shift;
    drawnNow_.Add(drawn, size_);
    if (!partial_) {
        fresh_.Add(size_, size_);
        restore.push_back(size_);
        return false;
    }
    fresh_.Add(drawnBefore_, size_);
    fresh_.Add(drawn, size_);
    fresh_.Add(relaid, size_);
    restore = fresh_.boxes();
    return true;
}

void FrameDamage::Hud(const BoxSet& changed, std::vector<ScreenBox>& restore,
                      std::vector<ScreenBox>& over) {
    restore.clear();
    over.clear();
    if (!sceneSeen_) {
        // Nothing 3D this frame: the frame was cleared whole.
        fresh_.Clear();
        fresh_.Add(size_, size_);
    }
    // Where the HUD changed but the 3D was not drawn again, the frame holds the old HUD over the
    // layer: the layer is copied there first.
    for (const ScreenBox& b : changed.boxes())
        fresh_.Outside(b, restore);
    for (const ScreenBox& b : restore)
        fresh_.Add(b, size_);
    over = fresh_.boxes();
}

ScreenBox FrameDamage::End(const BoxSet& extra) {
    changed_.Add(fresh_, size_);
    changed_.Add(extra, size_);
    drawnBefore_ = drawnNow_;
    drawnBefore_.Add(extra, size_);
    known_ = sceneSeen_;
    if (!sceneSeen_)
        version_ = ~0ull;
    return partial_ ? changed_.Bounds() : size_;
}

}  // namespace engine
