#pragma once
// The process-wide effect player: a catalogue of short sounds played by number or by name on
// one output channel, so a new effect cuts off the one still sounding.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class AudioVoider : public engine::Component {
  public:
    struct AudioN {
        std::string name;
        std::shared_ptr<const engine::AudioClip> audio;
    };

    // The effect catalogue (position = effect number).
    std::vector<AudioN> Audio;
    // The one output channel (the AudioSource of the player's node).
    engine::AudioSource* audio = nullptr;

    // The shared player: the cached one, else one found among the live objects, else one made
    // from "Sound/SoundFX" (logged). Never null: once the app has quit (or with no app) a
    // player that plays nothing stands in, so nothing is made during shutdown.
    static AudioVoider* instance();

    // Volume 1; pitch random in [0.8, 1.2] when randPitch, else 1.
    void PlayAudio(int num, bool randPitch);
    // The first catalogue entry with exactly this name.
    void PlayAudio(std::string_view name, bool randPitch);
    // Volume v; pitch random in [low, high].
    void PlayAudio(int num, std::pair<float, float> randPitchRange, float v);
    // Volume v; pitch as in PlayAudio(num, randPitch).
    void PlayAudio(int num, float v, bool randPitch);

    void Load() override;
    void OnApplicationQuit() override;

  private:
    static float RandomPitch(bool randPitch);
    void Play(const AudioN& entry, float volume, float pitch);
    const AudioN* Entry(int num) const;

    static inline engine::Ref<AudioVoider> s_Instance;
};

}  // namespace game
