#include "core/CoreAudio.h"

#include "platform/engine/Globals.h"

namespace game {
namespace {
// Each test starts with the sound player as the destination.
const engine::GlobalState kSink(engine::GlobalScope::Process, [] { CoreAudio::SetSink(nullptr); });
}  // namespace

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
