#pragma once
// The backend of runs without sound output (headless runs, no sound device). It keeps each
// voice's settings and times its playback against the real-time clock of the frame loop, so
// isPlaying behaves as it would with sound.

#include <unordered_map>

#include "platform/sound/SoundBackend.h"

namespace engine {

class SilentBackend : public SoundBackend {
  public:
    SoundMode mode() const override { return SoundMode::Silent; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void SetClip(Voice voice, const std::shared_ptr<const AudioClip>& clip) override;
    void SetGain(Voice voice, float gain) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLooping(Voice voice, bool loop) override;
    void Play(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetMasterGain(float gain) override { masterGain_ = gain; }
    void ForgetClip(std::uint64_t clipId) override;

    float masterGain() const { return masterGain_; }

  private:
    struct State {
        std::uint64_t clip = 0;
        float length = 0.0f;
        float gain = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        float startedAt = 0.0f;
    };
    std::unordered_map<Voice, State> voices_;
    Voice next_ = 1;
    float masterGain_ = 1.0f;
};

}  // namespace engine
