/*
 * Keeps a source's clip, volume, pitch and loop flag, and mirrors them to a voice on the current
 * sound backend. Setters store the value first and then pass it on through EnsureVoice, which
 * makes a voice when there is none or the backend generation has changed, and gives it the stored
 * settings.
 */
#include "platform/sound/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/AudioClip.h"
#include "platform/sound/SoundSystem.h"

namespace engine {

AudioSource::~AudioSource() {
    Release();
}

void AudioSource::OnDestroy() {
    Release();
}

void AudioSource::Release() {
    // A voice from an earlier generation is only forgotten, since its number could belong to
    // another voice on the current backend.
    if (voice_ && generation_ == SoundSystem::generation())
        SoundSystem::backend().DestroyVoice(voice_);
    voice_ = 0;
}

SoundBackend::Voice AudioSource::EnsureVoice() {
    if (voice_ && generation_ == SoundSystem::generation())
        return voice_;
    SoundBackend& b = SoundSystem::backend();
    generation_ = SoundSystem::generation();
    voice_ = b.CreateVoice();
    // A 0 means that no voice could be made; the settings stay stored and the next call tries
    // again.
    if (voice_) {
        b.SetGain(voice_, volume_);
        b.SetPitch(voice_, pitch_);
        b.SetLooping(voice_, loop_);
        b.SetClip(voice_, clip_);
    }
    return voice_;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().SetClip(v, clip_);
}

void AudioSource::SetVolume(float volume) {
    volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().SetGain(v, volume_);
}

void AudioSource::SetPitch(float pitch) {
    // Clamping alone would let NaN through; infinity also becomes 1, not kMaxPitch.
    pitch_ = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().SetPitch(v, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().SetLooping(v, loop_);
}

void AudioSource::Play() {
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().Play(v);
}

void AudioSource::Stop() {
    if (SoundBackend::Voice v = EnsureVoice())
        SoundSystem::backend().Stop(v);
}

bool AudioSource::isPlaying() const {
    if (!voice_ || generation_ != SoundSystem::generation())
        return false;
    return SoundSystem::backend().IsPlaying(voice_);
}

}  // namespace engine
