/*
 * Clamps the master volume, stores it and passes it to the current backend; NaN fails the
 * comparison and so becomes 0.
 */
#include "platform/sound/AudioListener.h"

#include <algorithm>

#include "platform/engine/Globals.h"
#include "platform/sound/SoundSystem.h"

namespace engine {
namespace {
const GlobalState kVolume(GlobalScope::Process, [] { AudioListener::SetVolume(1.0f); });
}  // namespace

void AudioListener::SetVolume(float volume) {
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    SoundSystem::backend().SetMasterGain(volume_);
}

}  // namespace engine
