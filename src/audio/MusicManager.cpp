#include "audio/MusicManager.h"

#include "audio/AudioResources.h"
#include "audio/AudioVoider.h"
#include "core/PrefKeys.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"

namespace game {

MusicManager* MusicManager::instance() {
    if (MusicManager* cached = s_Instance.get())
        return cached;
    if (MusicManager* found = engine::FindObjectOfType<MusicManager>()) {
        s_Instance = found;
        return found;
    }
    // Load() is not called on it here, so its audio stays null and callers must test the channel.
    static MusicManager inert;
    engine::Application* app = engine::Application::instance();
    if (!app || app->quitSent())
        return &inert;
    if (!engine::Resources::Has(std::string(kMusicFXPath)))
        RegisterAudioResources();
    const engine::Prefab* prefab = engine::Resources::Load(std::string(kMusicFXPath));
    engine::Node* node = prefab ? AudioResources::InstantiatePersistent(*prefab) : nullptr;
    MusicManager* made = node ? node->GetComponent<MusicManager>() : nullptr;
    if (!made)
        return &inert;
    s_Instance = made;
    return made;
}

int MusicManager::NextTrack(int current, int count) {
    int r = engine::Random::Range(0, count);
    if (r != current)
        return r;
    // With 4 tracks and current 3, drawing 3 again gives 4, which is past the end and wraps to 0.
    return r + 1 >= count ? 0 : r + 1;
}

void MusicManager::Load() {
    // The channel is taken at once so the music button can set its volume before Start.
    audio = GetComponent<engine::AudioSource>();
    if (!audio)
        engine::Log::Warning("MusicManager on \"{}\" has no AudioSource; music stays silent",
                             node()->name());
    engine::DontDestroyOnLoad(node());
}

void MusicManager::Start() {
    // The effect player owns the master volume ("Volume"); make sure it exists, so a stored
    // "Volume" of 0 silences the music from its first note whatever was made first.
    AudioVoider::instance();
    PrefKeys::Music.StoreFallbackIfMissing();
    if (audio)
        audio->SetVolume(PrefKeys::Music.Get());
    if (Audio.empty()) {
        engine::Log::Warning("MusicManager has no tracks; no music plays");
        return;
    }
    numMusic = engine::Random::Range(0, static_cast<int>(Audio.size()));
    StartSequence(TrackLoop());
}

engine::Sequence MusicManager::TrackLoop() {
    while (!Audio.empty()) {
        int count = static_cast<int>(Audio.size());
        if (numMusic < 0 || numMusic >= count)
            numMusic = 0;  // the list was changed under the loop
        // A shared copy, so the clip outlives a change of the list during the wait.
        std::shared_ptr<const engine::AudioClip> clip =
            Audio[static_cast<std::size_t>(numMusic)].audio;
        if (audio) {
            audio->SetClip(clip);
            audio->Play();
        }
        // Chosen before the wait, so while a track sounds numMusic already names its successor.
        numMusic = NextTrack(numMusic, count);
        float length = clip ? clip->length() : 0.0f;
        // The fallback wait keeps a list of silent clips from spinning without a pause.
        co_await engine::Seconds(length > 0.0f ? length : kSilentTrackSeconds);
    }
}

void MusicManager::OnApplicationQuit() {
    s_Instance.reset();
}

}  // namespace game
