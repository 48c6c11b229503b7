#pragma once
// The sound effects the field and the falling piece play, by number. Forwards to the game's
// sound player; tests install a sink to see what was asked for.

#include <functional>
#include <glm/vec2.hpp>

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

    // Effect `number`, with the player's usual random pitch when `randomPitch`.
    static void PlayAudio(int number, bool randomPitch);
    // Effect `number` with a pitch drawn from [pitchRange.x, pitchRange.y] at `volume`.
    static void PlayAudio(int number, glm::vec2 pitchRange, float volume);

    // Replaces the destination (empty: the sound player again).
    static void SetSink(Sink sink) { sink_ = std::move(sink); }

  private:
    static void Send(const Request& request);
    static inline Sink sink_;
};

}  // namespace game
