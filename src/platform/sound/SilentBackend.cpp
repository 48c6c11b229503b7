/*
 * Tracks voices in a table and tells from the clock whether each would still be sounding. SetClip
 * copies the clip's id and length into the voice, Play stamps the start time, and IsPlaying works
 * out the end on request, so nothing needs a per-frame update. The setters ignore a voice that is
 * not in the table.
 */
#include "platform/sound/SilentBackend.h"

#include <algorithm>

#include "platform/engine/Time.h"
#include "platform/sound/AudioClip.h"

namespace engine {

SoundBackend::Voice SilentBackend::CreateVoice() {
    Voice v = next_++;
    voices_[v] = State{};
    return v;
}

void SilentBackend::DestroyVoice(Voice voice) {
    voices_.erase(voice);
}

void SilentBackend::SetClip(Voice voice, const std::shared_ptr<const AudioClip>& clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    it->second.playing = false;
    it->second.clip = clip ? clip->id() : 0;
    it->second.length = clip ? clip->length() : 0.0f;
}

void SilentBackend::SetGain(Voice voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.gain = gain;
}

void SilentBackend::SetPitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.pitch = pitch;
}

void SilentBackend::SetLooping(Voice voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.loop = loop;
}

void SilentBackend::Play(Voice voice) {
    auto it = voices_.find(voice);
    // A voice without a clip has length 0, so it never starts.
    if (it == voices_.end() || it->second.length <= 0.0f)
        return;
    it->second.playing = true;
    it->second.startedAt = Time::realtimeSinceStartup();
}

void SilentBackend::Stop(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        it->second.playing = false;
}

bool SilentBackend::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.playing)
        return false;
    const State& s = it->second;
    if (s.loop)
        return true;
    // Elapsed time is scaled by pitch: a 3 s clip at pitch 2 has ended after 1.5 s, since 1.5 * 2
    // is no longer below 3.
    float elapsed = std::max(0.0f, Time::realtimeSinceStartup() - s.startedAt);
    return elapsed * s.pitch < s.length;
}

void SilentBackend::ForgetClip(std::uint64_t clipId) {
    // Several voices can hold the same clip, so the whole table is scanned. The zeroed length
    // keeps Play from starting them until SetClip is called again.
    for (auto& [voice, s] : voices_)
        if (s.clip == clipId) {
            s.clip = 0;
            s.length = 0.0f;
            s.playing = false;
        }
}

}  // namespace engine
