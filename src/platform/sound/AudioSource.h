#pragma once
// A sound channel on a node: one clip at a time with its volume, pitch and loop flag.
// Setting a clip stops what was playing; Play starts the clip from its beginning (a playing
// source restarts). The channel's voice is made on first use and released with the component.

#include <memory>

#include "platform/engine/Component.h"
#include "platform/sound/SoundBackend.h"

namespace engine {

class AudioClip;

class AudioSource : public Component {
  public:
    // Pitch is kept in this range (a factor of the clip's playback speed).
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void SetClip(std::shared_ptr<const AudioClip> clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; not a number counts as 0.
    void SetVolume(float volume);
    float pitch() const { return pitch_; }
    // Clamped to [kMinPitch, kMaxPitch]; not a number counts as 1.
    void SetPitch(float pitch);
    bool loop() const { return loop_; }
    void SetLoop(bool loop);

    void Play();
    void Stop();
    bool isPlaying() const;

    void OnDestroy() override;

  private:
    // The voice on the current backend, made (and given this source's settings) when missing.
    SoundBackend::Voice EnsureVoice();
    void Release();

    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    SoundBackend::Voice voice_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace engine
