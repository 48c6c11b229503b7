#include "core/CoreAudio.h"

namespace game {

void CoreAudio::PlayAudio(int number, bool randomPitch) {
    Send({number, randomPitch, {1.0f, 1.0f}, 1.0f});
}

void CoreAudio::PlayAudio(int number, glm::vec2 pitchRange, float volume) {
    Send({number, true, pitchRange, volume});
}

void CoreAudio::Send(const Request& request) {
    if (sink_) {
        sink_(request);
        return;
    }
    // The sound player is not part of the build yet: effects are silent.
}

}  // namespace game
