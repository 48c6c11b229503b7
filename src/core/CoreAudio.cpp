#include "core/CoreAudio.h"

#include "audio/AudioVoider.h"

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
    AudioVoider* player = AudioVoider::instance();
    if (!player)
        return;
    if (request.pitchRange.x != request.pitchRange.y || request.volume != 1.0f)
        player->PlayAudio(request.number, {request.pitchRange.x, request.pitchRange.y},
                          request.volume);
    else
        player->PlayAudio(request.number, request.randomPitch);
}

}  // namespace game
