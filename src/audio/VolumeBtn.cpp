/*
 * A press flips the value, sets it as the listener's volume, stores it and redraws the icon.
 */
#include "audio/VolumeBtn.h"

#include "core/PrefKeys.h"
#include "platform/sound/AudioListener.h"
#include "platform/storage/Prefs.h"

namespace game {

std::string_view VolumeBtn::PrefKey() const {
    return PrefKeys::Volume;
}

void VolumeBtn::OnOffVolume() {
    Toggle();
    engine::AudioListener::SetVolume(Volume);
    engine::Prefs::SetFloat(PrefKeys::Volume, Volume);
    AutoSetImage();
}

}  // namespace game
