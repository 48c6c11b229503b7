#pragma once
// Sharing the level's record. The device's share sheet gets the text; on a desktop that is the
// clipboard, and a screenshot of the screen being shared is saved into the data folder as well
// (a desktop share sheet cannot attach it, the player can). A tooltip tells the player where
// both went. Fire and forget: nothing comes back from the share sheet.

#include <string>

#include "platform/engine/EngineFwd.h"
#include "platform/engine/Sequence.h"

namespace game {

class ShareController {
  public:
    // Hands `text` to the share sheet and returns at once. The screenshot is taken once the
    // frame is drawn, by a sequence `owner` runs (none without an owner).
    void ShareScreenshotWithText(engine::Component* owner, const std::string& text);

    // What the tooltip says about a share: whether the text reached the clipboard and whether a
    // screenshot was saved (at `screenshotPath`; empty: none); that nothing was shared when
    // neither worked.
    static std::string Report(bool copied, const std::string& screenshotPath);

  private:
    static engine::Sequence CaptureAndTell(bool copied);
};

}  // namespace game
