#pragma once
// The sound content of the game: the effect catalogue (position = effect number), the music
// track list (named by the planets' level files), their WAV files under data/Sound/ (made by
// tools/soundgen), and the two templates "Sound/SoundFX" and "Sound/MusicFX" that build a ready
// effect player and music player.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineFwd.h"
#include "platform/engine/Resources.h"

namespace game {

inline constexpr std::string_view kSoundFXPath = "Sound/SoundFX";
inline constexpr std::string_view kMusicFXPath = "Sound/MusicFX";

struct AudioEntry {
    std::string name;
    // Relative to the data folder.
    std::string file;
};

class AudioResources {
  public:
    // Effects by number; the last three are reached by name ("Press", "NoMoney", "Buy").
    static const std::vector<AudioEntry>& Effects();
    // The music of the planets, in planet-shop order, each file once: every planet's level file
    // may name a track of its own mood, so a new planet's track joins the list. A track is named
    // after its file.
    static std::vector<AudioEntry> MusicTracks();

    // The clip of a data file, read once per process and data folder (a missing or bad file
    // gives one warning and a silent clip).
    static std::shared_ptr<const engine::AudioClip> Clip(std::string_view file);
    // Drops the read clips (tests that change the data folder).
    static void ClearClipCache();

    // Builds a template into a new top-level node of the scene that survives scene loads, as
    // engine::Instantiate does for the loaded scene. nullptr when no application runs.
    static engine::Node* InstantiatePersistent(const engine::Prefab& prefab);
};

// Registers "Sound/SoundFX" and "Sound/MusicFX" in the resource table.
void RegisterAudioResources();

}  // namespace game
