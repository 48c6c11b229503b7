/*
 * Carries a press to the master volume, the stored preference and the picture.
 */
#include "audio/VolumeBtn.h"

#include "core/PrefKeys.h"
#include "platform/sound/AudioListener.h"

namespace game {

const FloatPref& VolumeBtn::StoredVolume() const {
    return PrefKeys::Volume;
}

void VolumeBtn::OnOffVolume() {
    // Goes first, since the later steps read Volume.
    Toggle();
    engine::AudioListener::SetVolume(Volume);
    PrefKeys::Volume.Set(Volume);
    AutoSetImage();
}

}  // namespace game
