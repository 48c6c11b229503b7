#pragma once
// The process's sound output: one current backend that every AudioSource plays through.
//
//   SoundSystem::Init(SoundMode::Device);    // the game: the default device, else silent
//   SoundSystem::Init(SoundMode::Silent);    // --headless
//   SoundSystem::Init(SoundMode::Loopback);  // tests: SoundSystem::Render(out, frames)
//   SoundSystem::Shutdown();                 // before the process ends
//
// Before Init (and after Shutdown) the silent backend is used, so code that plays sounds needs
// no setup in tests. Re-initialising replaces the backend: sources made earlier get a new voice
// the next time they are used.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/SoundBackend.h"

namespace engine {

struct SoundOptions {
    // Device to open in Device mode; empty: the system default.
    std::string device;
    // Output of the Loopback mode.
    int loopbackFrequency = 44100;
    int loopbackChannels = 2;
};

class SoundSystem {
  public:
    // Opens the output for `requested` and returns the mode in use. When no device (or no
    // loopback device) can be opened, one warning is logged and the silent backend is used.
    static SoundMode Init(SoundMode requested, const SoundOptions& options = {});
    static void Shutdown();
    static SoundMode mode() { return backend().mode(); }
    static SoundBackend& backend();
    // Changes whenever the backend is replaced; sources compare it with their voice's.
    static std::uint64_t generation() { return generation_; }

    // Loopback mode: mixes the next `frames` frames of output into `out` (interleaved,
    // outputChannels() per frame). Returns false, leaving `out` empty, in the other modes.
    static bool Render(std::vector<float>& out, int frames);
    static int outputChannels() { return backend().outputChannels(); }
    static int outputFrequency() { return backend().outputFrequency(); }

    // Called when a clip dies.
    static void ForgetClip(std::uint64_t clipId);

  private:
    static void Install(std::unique_ptr<SoundBackend> backend);
    // Raw pointers so clips dying during static destruction still find a valid (or empty)
    // backend slot.
    static inline SoundBackend* backend_ = nullptr;
    static inline std::uint64_t generation_ = 0;
};

}  // namespace engine
