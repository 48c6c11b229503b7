/*
 * Turns the voice and clip calls of the sound sources into OpenAL sources and buffers on one
 * device and one context. A backend comes from one of two factories, for a real device or a
 * loopback one, which share MakeContext and leave partial cleanup to the destructor. Voices are
 * looked up by number in `voices_`, and calls with an unknown number leave the sources alone.
 * SetClip uploads a clip through BufferFor, which keeps one buffer per clip id for voices to
 * share, until ForgetClip or the destructor frees it. In loopback mode, playback advances only as
 * Render pulls frames.
 */
#include "platform/sound/OpenAlBackend.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// Defined only when the extension header exists, since OpenLoopback needs its types and constants
// to compile.
#define CUBEWELL_OPENAL_LOOPBACK 1
#endif
// The float formats of AL_EXT_FLOAT32 (a browser's OpenAL has them without the header).
#ifndef AL_FORMAT_MONO_FLOAT32
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

#include <algorithm>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sound/AudioClip.h"

namespace engine {

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenDevice(const std::string& name,
                                                         std::string& error) {
    // From here on every early return is clean: destroying `b` runs the destructor, which releases
    // whichever of the context and the device were made.
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!b->device_) {
        error = name.empty() ? "the default sound device could not be opened"
                             : fmt::format("the sound device \"{}\" could not be opened", name);
        return nullptr;
    }
    if (!b->MakeContext(nullptr, error))
        return nullptr;
    // The device picks its own mixing rate, so it is read back once the context exists.
    // `channels_` is not queried and keeps its default of 2.
    ALCint frequency = 0;
    alcGetIntegerv(b->device_, ALC_FREQUENCY, 1, &frequency);
    b->frequency_ = frequency;
    return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency, int channels,
                                                           std::string& error) {
#ifndef CUBEWELL_OPENAL_LOOPBACK
    // A browser's OpenAL mixes in the page's audio context only.
    (void)frequency;
    (void)channels;
    error = "the OpenAL library has no loopback device";
    return nullptr;
#else
    // The loopback entry points are extensions, so they are looked up at run time; the null device
    // asks the library itself, before any device is open.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "the OpenAL library has no loopback device";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto render = reinterpret_cast<RenderFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !render) {
        error = "the OpenAL loopback functions are missing";
        return nullptr;
    }
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->loopback_ = true;
    b->render_ = render;
    // Requests are bent into range rather than refused: 6 channels become 2, and a rate of 500
    // becomes 1000.
    b->channels_ = channels == 1 ? 1 : 2;
    b->frequency_ = std::clamp(frequency, AudioClip::kMinFrequency, AudioClip::kMaxFrequency);
    b->device_ = open(nullptr);
    if (!b->device_) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Key and value pairs closed by a 0. The sample type must stay float because Render hands
    // OpenAL a float array, and the channel count must match `channels_`, from which callers size
    // that array.
    ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                           b->channels_ == 1 ? ALC_MONO_SOFT : ALC_STEREO_SOFT,
                           ALC_FORMAT_TYPE_SOFT,
                           ALC_FLOAT_SOFT,
                           ALC_FREQUENCY,
                           b->frequency_,
                           ALC_HRTF_SOFT,
                           ALC_FALSE,
                           0};
    if (!b->MakeContext(attributes, error))
        return nullptr;
    return b;
#endif
}

// Null attributes take the device's defaults. The context has to be current before the extension
// query and the distance model call, as both act on the current context. The last alGetError drops
// any leftover error so that a later check does not report it.
bool OpenAlBackend::MakeContext(const ALCint* attributes, std::string& error) {
    context_ = alcCreateContext(device_, attributes);
    if (!context_ || !alcMakeContextCurrent(context_)) {
        error = "no OpenAL context could be made on the device";
        return false;
    }
    floatBuffers_ = alIsExtensionPresent("AL_EXT_FLOAT32") == AL_TRUE;
    alDistanceModel(AL_NONE);
    alGetError();
    return true;
}

// Order matters: a buffer still attached to a source cannot be deleted, so sources go first, and a
// device can be closed only after its context is destroyed. Entries of 0 in `buffers_` are
// harmless, as OpenAL ignores that name.
OpenAlBackend::~OpenAlBackend() {
    if (context_) {
        for (auto& [voice, state] : voices_) {
            alSourceStop(state.source);
            alDeleteSources(1, &state.source);
        }
        for (auto& [clip, buffer] : buffers_)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

void OpenAlBackend::CheckError(const char* what) const {
    // Reading the error also clears it, so this happens even once the limit of eight messages,
    // shared by all operations and CreateVoice, is used up.
    ALenum e = alGetError();
    if (e != AL_NO_ERROR && errorsLogged_ < 8) {
        ++errorsLogged_;
        Log::Warning("OpenAL error 0x{:x} in {}", static_cast<unsigned>(e), what);
    }
}

SoundBackend::Voice OpenAlBackend::CreateVoice() {
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        if (errorsLogged_++ < 8)
            Log::Warning("No more sound channels could be made; this source stays silent");
        return 0;
    }
    // Every source plays at the listener, unattenuated: the game's sounds are not placed.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    CheckError("source setup");
    // Voice numbers count up from 1, so 0 stays free to mean no voice, and a destroyed voice's
    // number is not soon handed out again as an OpenAL source name may be.
    Voice v = next_++;
    voices_[v] = VoiceState{source, 0};
    return v;
}

void OpenAlBackend::DestroyVoice(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    alSourceStop(it->second.source);
    alDeleteSources(1, &it->second.source);
    voices_.erase(it);
    CheckError("source release");
}

// Returns the clip's shared buffer, uploading on first use, or 0 when the upload failed.
ALuint OpenAlBackend::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.id()); it != buffers_.end())
        return it->second;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    bool stereo = clip.channels() == 2;
    if (clip.format() == AudioClip::Format::Int16) {
        const auto& s = clip.int16Samples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip.frequency());
    } else if (floatBuffers_) {
        const auto& s = clip.floatSamples();
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(float)), clip.frequency());
    } else {
        // Without float support the samples are converted to 16 bits: 0.5 becomes 16383 (truncated
        // from 16383.5), and 1.7 is first clamped to 1 and becomes 32767.
        std::vector<std::int16_t> s(clip.floatSamples().size());
        for (std::size_t i = 0; i < s.size(); ++i)
            s[i] = static_cast<std::int16_t>(std::clamp(clip.floatSamples()[i], -1.0f, 1.0f) *
                                             32767.0f);
        alBufferData(buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.data(),
                     static_cast<ALsizei>(s.size() * sizeof(std::int16_t)), clip.frequency());
    }
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Sound clip \"{}\" could not be uploaded; it plays as silence", clip.name());
        alDeleteBuffers(1, &buffer);
        buffer = 0;
        alGetError();
    }
    // A failed upload is stored as 0 too, so the clip is neither retried nor warned about again.
    buffers_[clip.id()] = buffer;
    return buffer;
}

void OpenAlBackend::SetClip(Voice voice, const std::shared_ptr<const AudioClip>& clip) {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return;
    ALuint source = it->second.source;
    // OpenAL refuses to change the buffer of a playing source, hence the stop first. `clip` is set
    // again only after a successful upload, so Play does nothing for an empty or failed clip.
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    it->second.clip = 0;
    if (clip && !clip->empty()) {
        ALuint buffer = BufferFor(*clip);
        if (buffer) {
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
            it->second.clip = clip->id();
        }
    }
    CheckError("clip change");
}

void OpenAlBackend::SetGain(Voice voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcef(it->second.source, AL_GAIN, gain);
    CheckError("volume change");
}

void OpenAlBackend::SetPitch(Voice voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcef(it->second.source, AL_PITCH, pitch);
    CheckError("pitch change");
}

void OpenAlBackend::SetLooping(Voice voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    CheckError("loop change");
}

void OpenAlBackend::Play(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.clip == 0)
        return;
    // Starting a source that is already playing rewinds it to the beginning, which gives the
    // restart that Play promises.
    alSourcePlay(it->second.source);
    CheckError("play");
}

void OpenAlBackend::Stop(Voice voice) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourceStop(it->second.source);
    CheckError("stop");
}

bool OpenAlBackend::IsPlaying(Voice voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end())
        return false;
    // Stays stopped if the query writes nothing.
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
    CheckError("master volume");
}

void OpenAlBackend::ForgetClip(std::uint64_t clipId) {
    auto it = buffers_.find(clipId);
    if (it == buffers_.end())
        return;
    // Detach before deleting, since OpenAL will not delete a buffer in use. The early return above
    // misses no voice: a voice holds a clip id only while that clip has an entry in `buffers_`.
    for (auto& [voice, state] : voices_)
        if (state.clip == clipId) {
            alSourceStop(state.source);
            alSourcei(state.source, AL_BUFFER, 0);
            state.clip = 0;
        }
    if (it->second)
        alDeleteBuffers(1, &it->second);
    buffers_.erase(it);
    CheckError("clip release");
}

bool OpenAlBackend::Render(float* out, int frames) {
    if (!loopback_ || !render_ || frames <= 0 || !out)
        return false;
    // Writes `frames` times `channels_` floats, so 512 stereo frames need room for 1024.
    render_(device_, out, frames);
    return true;
}

}  // namespace engine
