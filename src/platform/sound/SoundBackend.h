#pragma once
// What the sound sources need of an audio output. One backend is current at a time
// (SoundSystem); a voice is one playing channel of it, owned by an AudioSource.

#include <cstdint>
#include <memory>

namespace engine {

class AudioClip;

enum class SoundMode {
    Device,    // the system's sound device through OpenAL
    Loopback,  // an OpenAL device rendered into memory on request (tests)
    Silent,    // no output at all; playback is only timed
};

const char* SoundModeName(SoundMode mode);

class SoundBackend {
  public:
    using Voice = std::uint32_t;  // 0 is never a voice

    virtual ~SoundBackend() = default;
    virtual SoundMode mode() const = 0;

    // A new channel with gain 1, pitch 1, no clip, not looping; 0 when none can be made.
    virtual Voice CreateVoice() = 0;
    virtual void DestroyVoice(Voice voice) = 0;
    // Stops the voice and gives it the clip (null or empty: it has nothing to play).
    virtual void SetClip(Voice voice, const std::shared_ptr<const AudioClip>& clip) = 0;
    virtual void SetGain(Voice voice, float gain) = 0;
    virtual void SetPitch(Voice voice, float pitch) = 0;
    virtual void SetLooping(Voice voice, bool loop) = 0;
    // Plays the clip from its start (a playing voice restarts).
    virtual void Play(Voice voice) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;

    // Gain applied to everything the backend plays.
    virtual void SetMasterGain(float gain) = 0;
    // The clip is going away: voices playing it stop and its uploaded copy is freed.
    virtual void ForgetClip(std::uint64_t clipId) = 0;

    // Output rendered into memory: `frames` frames of interleaved floats, outputChannels() per
    // frame. Only a loopback backend renders; the others return false.
    virtual bool Render(float* out, int frames) {
        (void)out;
        (void)frames;
        return false;
    }
    virtual int outputChannels() const { return 0; }
    virtual int outputFrequency() const { return 0; }
};

}  // namespace engine
