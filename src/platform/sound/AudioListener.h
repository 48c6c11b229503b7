#pragma once
// The master volume of all sound output, music included: 0 silences everything, 1 is full.
// It outlives backend changes (SoundSystem::Init applies it to the new backend).

namespace engine {

class AudioListener {
  public:
    // Clamped to [0, 1]; a value that is not a number counts as 0.
    static void SetVolume(float volume);
    static float volume() { return volume_; }

  private:
    static inline float volume_ = 1.0f;
};

}  // namespace engine
