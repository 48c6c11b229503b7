/*
 * Supplies the game's sounds: a fixed list of effects, a list of music tracks gathered from the
 * planets, and the clips behind both, loaded through a cache shared by the whole program.
 * RegisterAudioResources connects the core's sound requests to the effect player and registers two
 * prefabs. It loads no clip itself: the lists are read and the clips fetched when a prefab's build
 * function runs, for example through InstantiatePersistent, which places the node in the
 * application's persistent scene.
 */
#include "audio/AudioResources.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "audio/AudioVoider.h"
#include "audio/MusicManager.h"
#include "core/AuthoredData.h"
#include "core/CoreAudio.h"
#include "platform/engine/Application.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"

namespace game {
namespace {

// Returned by reference, so Clip and ClearClipCache work on the same map. Being a local static, it
// is built on first use.
std::map<std::string, std::shared_ptr<const engine::AudioClip>>& ClipCache() {
    static std::map<std::string, std::shared_ptr<const engine::AudioClip>> cache;
    return cache;
}

}  // namespace

// Order matters: the SoundFX prefab copies the entries into the player in this order, and the
// numbers noted here are positions. An entry put in the middle would shift those after it.
const std::vector<AudioEntry>& AudioResources::Effects() {
    static const std::vector<AudioEntry> effects = {
        {"Multiplier", "Sound/Multiplier.wav"},      // 0: multi-layer clear multiplier
        {"PlanetBought", "Sound/PlanetBought.wav"},  // 1
        {"LayerClear", "Sound/LayerClear.wav"},      // 2: once per cleared layer
        {"Explosion", "Sound/Explosion.wav"},        // 3: bomb
        {"Magnet", "Sound/Magnet.wav"},              // 4
        {"Star", "Sound/Star.wav"},                  // 5
        {"Whoosh", "Sound/Whoosh.wav"},              // 6
        {"Land", "Sound/Land.wav"},                  // 7: a piece lands
        {"Tick", "Sound/Tick.wav"},                  // 8
        {"Refuse", "Sound/Refuse.wav"},              // 9: refused action
        {"Click", "Sound/Click.wav"},                // 10: button press
        {"Pop", "Sound/Pop.wav"},                    // 11
        {"Coin", "Sound/Coin.wav"},                  // 12: consumable boost bought
        {"LevelUp", "Sound/LevelUp.wav"},            // 13: boost level bought
        {"Press", "Sound/Press.wav"},                // skin selected
        {"NoMoney", "Sound/NoMoney.wav"},            // skin too dear
        {"Buy", "Sound/Buy.wav"},                    // skin bought
    };
    return effects;
}

std::vector<AudioEntry> AudioResources::MusicTracks() {
    AuthoredData::EnsureLoaded();
    std::vector<AudioEntry> tracks;
    for (const LevelInShop& planet : AuthoredData::Planets().levels) {
        if (planet.music.empty())
            continue;
        // Planets may share a track. Music files A, B, A give the list A, B, in order of first
        // appearance.
        const bool listed = std::any_of(tracks.begin(), tracks.end(), [&](const AudioEntry& t) {
            return t.file == planet.music;
        });
        // The name is the file name without folder or extension, so "Music/Space.wav" would be
        // listed as "Space".
        if (!listed)
            tracks.push_back({std::filesystem::path(planet.music).stem().string(), planet.music});
    }
    return tracks;
}

std::shared_ptr<const engine::AudioClip> AudioResources::Clip(std::string_view file) {
    std::string path = engine::Resources::DataPath(std::string(file));
    auto& cache = ClipCache();
    if (auto it = cache.find(path); it != cache.end())
        return it->second;
    std::shared_ptr<const engine::AudioClip> clip = engine::AudioClip::LoadWav(path);
    // The result is stored whatever it is. A null clip would be cached too, and returned without
    // another load until ClearClipCache runs.
    cache[path] = clip;
    return clip;
}

// Drops only the cache's share of each clip. A player that holds one keeps it alive, while the
// next Clip call loads the file anew.
void AudioResources::ClearClipCache() {
    ClipCache().clear();
}

engine::Node* AudioResources::InstantiatePersistent(const engine::Prefab& prefab) {
    engine::Application* app = engine::Application::instance();
    if (!app)
        return nullptr;
    engine::Scene& scene = app->persistent();
    // The batch stays open until build has run, so the node and what build adds to it fall into
    // the same batch.
    scene.BeginBatch();
    engine::Node* node = scene.CreateNode(prefab.name);
    if (prefab.build)
        prefab.build(*node);
    scene.EndBatch();
    return node;
}

void RegisterAudioResources() {
    // The field and the menus ask for effects through the core's seam; the effect player is
    // its destination.
    CoreAudio::SetPlayer([](const CoreAudio::Request& request) {
        AudioVoider* player = AudioVoider::instance();
        // A real pitch range or a volume other than 1 selects the explicit call, which does not
        // pass randomPitch on. A range of 0.9 to 1.1 goes here; 1 to 1 at volume 1 goes to the
        // plain call.
        if (request.pitchRange.x != request.pitchRange.y || request.volume != 1.0f)
            player->PlayAudio(request.number, {request.pitchRange.x, request.pitchRange.y},
                              request.volume);
        else
            player->PlayAudio(request.number, request.randomPitch);
    });
    engine::Resources::Register(
        std::string(kSoundFXPath),
        {"SoundFX", [](engine::Node& root) {
             root.AddComponent<engine::AudioSource>();
             auto* player = root.AddComponent<AudioVoider>();
             for (const AudioEntry& e : AudioResources::Effects())
                 player->Audio.push_back({e.name, AudioResources::Clip(e.file)});
         }});
    engine::Resources::Register(
        std::string(kMusicFXPath),
        {"MusicFX", [](engine::Node& root) {
             root.AddComponent<engine::AudioSource>();
             auto* player = root.AddComponent<MusicManager>();
             // MusicTracks loads the authored data if needed, so the planets need not be loaded
             // before this prefab is built.
             for (const AudioEntry& e : AudioResources::MusicTracks())
                 player->Audio.push_back({e.name, AudioResources::Clip(e.file)});
         }});
}

}  // namespace game
