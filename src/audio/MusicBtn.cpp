/*
 * Carries a press to the music channel, the stored preference and the picture.
 */
#include "audio/MusicBtn.h"

#include "audio/MusicManager.h"
#include "core/PrefKeys.h"
#include "platform/sound/AudioSource.h"

namespace game {

const FloatPref& MusicBtn::StoredVolume() const {
    return PrefKeys::Music;
}

void MusicBtn::OnOffVolume() {
    Toggle();
    // Without a channel the choice is still stored.
    if (engine::AudioSource* channel = MusicManager::instance()->audio)
        channel->SetVolume(Volume);
    PrefKeys::Music.Set(Volume);
    AutoSetImage();
}

}  // namespace game
