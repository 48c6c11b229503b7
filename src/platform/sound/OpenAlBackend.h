#pragma once
// Sound output through OpenAL Soft: either a real device or a loopback device whose mix is
// rendered into memory on request (ALC_SOFT_loopback), which lets tests listen to the output.

#include <AL/al.h>
#include <AL/alc.h>

// A browser's OpenAL names no calling convention.
#ifndef ALC_APIENTRY
#define ALC_APIENTRY
#endif

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/sound/SoundBackend.h"

namespace engine {

class OpenAlBackend : public SoundBackend {
  public:
    // Opens the named device (empty: the system default). nullptr and `error` on failure.
    static std::unique_ptr<OpenAlBackend> OpenDevice(const std::string& name, std::string& error);
    // Opens a loopback device mixing float samples at `frequency` Hz, 1 or 2 channels.
    static std::unique_ptr<OpenAlBackend> OpenLoopback(int frequency, int channels,
                                                       std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    SoundMode mode() const override { return loopback_ ? SoundMode::Loopback : SoundMode::Device; }
    Voice CreateVoice() override;
    void DestroyVoice(Voice voice) override;
    void SetClip(Voice voice, const std::shared_ptr<const AudioClip>& clip) override;
    void SetGain(Voice voice, float gain) override;
    void SetPitch(Voice voice, float pitch) override;
    void SetLooping(Voice voice, bool loop) override;
    void Play(Voice voice) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void SetMasterGain(float gain) override;
    void ForgetClip(std::uint64_t clipId) override;
    bool Render(float* out, int frames) override;
    int outputChannels() const override { return channels_; }
    int outputFrequency() const override { return frequency_; }

  private:
    using RenderFn = void(ALC_APIENTRY*)(ALCdevice*, ALCvoid*, ALCsizei);
    struct VoiceState {
        ALuint source = 0;
        std::uint64_t clip = 0;
    };

    OpenAlBackend() = default;
    bool MakeContext(const ALCint* attributes, std::string& error);
    ALuint BufferFor(const AudioClip& clip);
    // Logs the first OpenAL error of each kind of operation, so a broken device cannot flood
    // the log.
    void CheckError(const char* what) const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    RenderFn render_ = nullptr;
    int channels_ = 2;
    int frequency_ = 0;
    bool floatBuffers_ = false;
    std::unordered_map<Voice, VoiceState> voices_;
    std::unordered_map<std::uint64_t, ALuint> buffers_;
    Voice next_ = 1;
    mutable int errorsLogged_ = 0;
};

}  // namespace engine
