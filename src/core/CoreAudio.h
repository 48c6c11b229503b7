#pragma once
// The sound effects the game asks for, by catalogue number. Forwards to the player the audio
// subsystem installs at start-up; tests install a sink to see what was asked for. Core owns this
// seam so that the well's rules never depend on the sound player.

#include <functional>
#include <glm/vec2.hpp>

#include "core/SoundEffect.h"

namespace game {

class CoreAudio {
  public:
    struct Request {
        int number = 0;
        bool randomPitch = false;
        glm::vec2 pitchRange{1.0f, 1.0f};
        float volume = 1.0f;
    };
    using Sink = std::function<void(const Request&)>;

    // Effect `effect`, with the player's usual random pitch when `randomPitch`.
    static void PlayAudio(SoundEffect effect, bool randomPitch);
    // Effect `effect` with a pitch drawn from [pitchRange.x, pitchRange.y] at `volume`.
    static void PlayAudio(SoundEffect effect, glm::vec2 pitchRange, float volume);

    // The real destination (the effect player); installed once by the audio subsystem.
    static void SetPlayer(Sink player) { player_ = std::move(player); }
    // Replaces the destination for a test (empty: the player again).
    static void SetSink(Sink sink) { sink_ = std::move(sink); }

  private:
    static void Send(const Request& request);
    static inline Sink player_;
    static inline Sink sink_;
};

}  // namespace game
