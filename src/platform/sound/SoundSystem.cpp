/*
 * Owns the current backend and swaps it through Install. Init closes the old output, tries the
 * requested one and falls back to silence, while backend() creates a silent one on first use, so
 * callers get a valid reference. Each swap raises the generation number, which tells sources that
 * their voice belongs to an earlier backend.
 */
#include "platform/sound/SoundSystem.h"

#include "platform/engine/Globals.h"
#include "platform/engine/Log.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/OpenAlBackend.h"
#include "platform/sound/SilentBackend.h"

namespace engine {
namespace {
// Each test starts silent; the end of the program closes the output while the log still works.
const GlobalState kOutput(GlobalScope::Process, &SoundSystem::Shutdown, &SoundSystem::Shutdown);
}  // namespace

const char* SoundModeName(SoundMode mode) {
    switch (mode) {
        case SoundMode::Device:
            return "device";
        case SoundMode::Loopback:
            return "loopback";
        case SoundMode::Silent:
            return "silent";
    }
    return "?";
}

void SoundSystem::Install(std::unique_ptr<SoundBackend> backend) {
    delete backend_;
    backend_ = backend.release();
    // Removals count too, so one Init adds two: one for the null and one for the new backend.
    ++generation_;
    if (backend_)
        backend_->SetMasterGain(AudioListener::volume());
}

SoundMode SoundSystem::Init(SoundMode requested, const SoundOptions& options) {
    // The old output goes first: OpenAL has one current context at a time.
    Install(nullptr);
    std::string error;
    std::unique_ptr<SoundBackend> next;
    if (requested == SoundMode::Device)
        next = OpenAlBackend::OpenDevice(options.device, error);
    else if (requested == SoundMode::Loopback)
        next =
            OpenAlBackend::OpenLoopback(options.loopbackFrequency, options.loopbackChannels, error);
    // Null means either a failed open or a request for Silent, which opens nothing; only the first
    // deserves the warning.
    if (!next) {
        if (requested != SoundMode::Silent)
            Log::Warning("No sound output: {}; the game runs silent", error);
        next = std::make_unique<SilentBackend>();
    }
    Install(std::move(next));
    Log::Info("Sound output: {}", SoundModeName(backend_->mode()));
    return backend_->mode();
}

void SoundSystem::Shutdown() {
    Install(nullptr);
}

SoundBackend& SoundSystem::backend() {
    if (!backend_)
        Install(std::make_unique<SilentBackend>());
    return *backend_;
}

bool SoundSystem::Render(std::vector<float>& out, int frames) {
    out.clear();
    SoundBackend& b = backend();
    if (frames <= 0 || b.outputChannels() <= 0)
        return false;
    // 512 frames in stereo make 1024 floats; the factors are widened first so the product is not
    // computed in int.
    out.assign(static_cast<std::size_t>(frames) * static_cast<std::size_t>(b.outputChannels()),
               0.0f);
    if (!b.Render(out.data(), frames)) {
        out.clear();
        return false;
    }
    return true;
}

void SoundSystem::ForgetClip(std::uint64_t clipId) {
    // Uses the pointer and not backend(), so a clip dying after Shutdown does not create a new
    // backend.
    if (backend_)
        backend_->ForgetClip(clipId);
}

}  // namespace engine
