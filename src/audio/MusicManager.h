#pragma once
// The process-wide music player: plays the tracks one after another in random order, never
// the same track twice in a row (with two or more), from its creation to the end of the
// process. Switching music off only turns its channel's volume down.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/EngineFwd.h"
#include "platform/engine/Ref.h"

namespace game {

class MusicManager : public engine::Component {
  public:
    struct AudioN {
        std::string name;
        std::shared_ptr<const engine::AudioClip> audio;
    };

    // How long a track without sound (missing file) holds before the next one.
    static constexpr float kSilentTrackSeconds = 1.0f;

    // The track list.
    std::vector<AudioN> Audio;
    // The music channel (the AudioSource of the player's node).
    engine::AudioSource* audio = nullptr;
    // Index of the track to play next.
    int numMusic = 0;

    // The shared player, found or made from "Sound/MusicFX" like AudioVoider::instance().
    // Never null; the stand-in after quit has no channel (audio is null).
    static MusicManager* instance();

    // The track after `current` among `count`: a random index, moved on by one (wrapping)
    // when it equals `current`. So the track after the current one in the list comes twice as
    // often as each other, and with one track it repeats.
    static int NextTrack(int current, int count);

    void Load() override;
    void Start() override;
    void OnApplicationQuit() override;

  private:
    engine::Sequence TrackLoop();

    static inline engine::Ref<MusicManager> s_Instance;
};

}  // namespace game
