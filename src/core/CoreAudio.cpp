#include "core/CoreAudio.h"

namespace game {

void CoreAudio::PlayAudio(SoundEffect effect, bool randomPitch) {
    Send({static_cast<int>(effect), randomPitch, {1.0f, 1.0f}, 1.0f});
}

void CoreAudio::PlayAudio(SoundEffect effect, glm::vec2 pitchRange, float volume) {
    Send({static_cast<int>(effect), true, pitchRange, volume});
}

void CoreAudio::Send(const Request& request) {
    if (sink_)
        sink_(request);
    else if (player_)
        player_(request);
}

}  // namespace game
