/*
 * A press flips the value first, then applies it to the music channel if there is one, stores it
 * and redraws the icon.
 */
#include "audio/MusicBtn.h"

#include "audio/MusicManager.h"
#include "core/PrefKeys.h"
#include "platform/sound/AudioSource.h"
#include "platform/storage/Prefs.h"

namespace game {

std::string_view MusicBtn::PrefKey() const {
    return PrefKeys::Music;
}

void MusicBtn::OnOffVolume() {
    Toggle();
    if (engine::AudioSource* channel = MusicManager::instance()->audio)
        channel->SetVolume(Volume);
    engine::Prefs::SetFloat(PrefKeys::Music, Volume);
    AutoSetImage();
}

}  // namespace game
