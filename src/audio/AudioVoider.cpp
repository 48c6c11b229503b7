/*
 * Plays effects by loading volume, pitch and clip onto one AudioSource and starting it. Callers
 * get the player from instance(), which caches what it finds or builds; Load fetches the channel
 * and applies the stored master volume. The PlayAudio overloads then share one path: leave without
 * a channel, look up the entry, hand it to Play. Play uses the channel unchecked, so that first
 * test has to stay in each overload.
 */
#include "audio/AudioVoider.h"

#include "audio/AudioResources.h"
#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/AudioSource.h"

namespace game {

AudioVoider* AudioVoider::instance() {
    if (AudioVoider* cached = s_Instance.get())
        return cached;
    if (AudioVoider* found = engine::FindObjectOfType<AudioVoider>()) {
        s_Instance = found;
        return found;
    }
    // A player outside every scene with no channel: it plays nothing.
    static AudioVoider inert;
    engine::Application* app = engine::Application::instance();
    if (!app || app->quitSent())
        return &inert;
    // Registers on demand, so the first request works even if the templates were not registered
    // before.
    if (!engine::Resources::Has(std::string(kSoundFXPath)))
        RegisterAudioResources();
    const engine::Prefab* prefab = engine::Resources::Load(std::string(kSoundFXPath));
    engine::Node* node = prefab ? AudioResources::InstantiatePersistent(*prefab) : nullptr;
    AudioVoider* made = node ? node->GetComponent<AudioVoider>() : nullptr;
    if (!made)
        return &inert;
    s_Instance = made;
    engine::Log::Info(
        "Could not locate an AudioVoider object. AudioVoider was Generated Automaticly.");
    return made;
}

void AudioVoider::Load() {
    audio = GetComponent<engine::AudioSource>();
    if (!audio)
        engine::Log::Warning("AudioVoider on \"{}\" has no AudioSource; effects stay silent",
                             node()->name());
    // Set on the listener rather than the channel, so it takes effect even when the AudioSource is
    // missing.
    engine::AudioListener::SetVolume(PrefKeys::Volume.Get());
    engine::DontDestroyOnLoad(node());
}

void AudioVoider::OnApplicationQuit() {
    s_Instance.reset();
}

float AudioVoider::RandomPitch(bool randPitch) {
    return randPitch ? engine::Random::Range(0.8f, 1.2f) : 1.0f;
}

const AudioVoider::AudioN* AudioVoider::Entry(int num) const {
    // With 5 effects, 0 to 4 pass, while -1 and 5 are logged and give nullptr, which callers skip.
    if (num < 0 || num >= static_cast<int>(Audio.size())) {
        engine::Log::Warning("Sound effect {} is not in the catalogue ({} effects); not played",
                             num, Audio.size());
        return nullptr;
    }
    return &Audio[static_cast<std::size_t>(num)];
}

void AudioVoider::Play(const AudioN& entry, float volume, float pitch) {
    // Both are set on every play, because the previous effect may have left other values on the
    // shared channel.
    audio->SetVolume(volume);
    audio->SetPitch(pitch);
    audio->SetClip(entry.audio);
    audio->Play();
}

void AudioVoider::PlayAudio(int num, bool randPitch) {
    if (!audio)
        return;  // the stand-in player, or no channel (warned at load)
    if (const AudioN* e = Entry(num))
        Play(*e, 1.0f, RandomPitch(randPitch));
}

void AudioVoider::PlayAudio(std::string_view name, bool randPitch) {
    if (!audio)
        return;  // the stand-in player, or no channel (warned at load)
    for (const AudioN& e : Audio)
        if (e.name == name) {
            Play(e, 1.0f, RandomPitch(randPitch));
            return;
        }
    engine::Log::Warning("Sound effect \"{}\" is not in the catalogue; not played", name);
}

void AudioVoider::PlayAudio(int num, std::pair<float, float> randPitchRange, float v) {
    if (!audio)
        return;  // the stand-in player, or no channel (warned at load)
    if (const AudioN* e = Entry(num))
        Play(*e, v, engine::Random::Range(randPitchRange.first, randPitchRange.second));
}

// Pass all three arguments: PlayAudio(3, 0.5f) would pick the (int, bool) form, turning 0.5 into
// true and playing at full volume.
void AudioVoider::PlayAudio(int num, float v, bool randPitch) {
    if (!audio)
        return;  // the stand-in player, or no channel (warned at load)
    if (const AudioN* e = Entry(num))
        Play(*e, v, RandomPitch(randPitch));
}

}  // namespace game
