#pragma once
// Switches the music on and off (preference "Music"); the tracks keep advancing while off.

#include "audio/SoundBtn.h"

namespace game {

class MusicBtn : public SoundBtn {
  public:
    MusicBtn() {
        onImage = Icon::MusicOn;
        offImage = Icon::MusicOff;
    }
    void OnOffVolume() override;

  protected:
    const FloatPref& StoredVolume() const override;
};

}  // namespace game
