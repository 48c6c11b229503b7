#pragma once
// Switches all sound, music included, on and off (preference "Volume").

#include "audio/SoundBtn.h"

namespace game {

class VolumeBtn : public SoundBtn {
  public:
    VolumeBtn() {
        onImage = Icon::SoundOn;
        offImage = Icon::SoundOff;
    }
    void OnOffVolume() override;

  protected:
    const FloatPref& StoredVolume() const override;
};

}  // namespace game
