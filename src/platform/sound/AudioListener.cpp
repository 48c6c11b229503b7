#include "platform/sound/AudioListener.h"

#include <algorithm>

#include "platform/sound/SoundSystem.h"

namespace engine {

void AudioListener::SetVolume(float volume) {
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    SoundSystem::backend().SetMasterGain(volume_);
}

}  // namespace engine
