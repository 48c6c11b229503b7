/*
 * Builds in-memory sound clips, either from ready samples or from WAV files, and answers for
 * single samples of them. Every WAV path ends in Parse, which checks the chunks and then hands
 * decoded samples to FromInt16 or FromFloat. In the silent sound mode LoadWav may keep only the
 * shape (format, channels, rate, frames) and a path; ReadDeferred fills in the samples on first
 * use, so code here must call it before touching the sample vectors. Bad files and bad shapes end
 * as a silent clip with a log line, while the parsing functions report through null and an error
 * text.
 */
#include "platform/sound/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/ReadableFile.h"

namespace engine {
namespace {

// Atomic, so clips made on different threads still get distinct ids; counting starts at 1.
std::atomic<std::uint64_t> g_nextClipId{1};

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Puts the value together byte by byte, so neither the host's byte order nor the alignment of `p`
// matters; the caller must have checked that the bytes exist.
std::uint16_t U16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}
// NaN and the infinities become silence, since one of them would spread through any sum it is
// mixed into.
float Finite(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, int frequency)
    : name_(std::move(name)), channels_(channels), frequency_(frequency), id_(g_nextClipId++) {}

// Tells the sound system by id, not by pointer, as a later clip may get the same address but not
// the same id.
AudioClip::~AudioClip() {
    SoundSystem::ForgetClip(id_);
}

bool AudioClip::ValidShape(const std::string& name, int channels, int frequency) {
    if (channels != 1 && channels != 2) {
        Log::Warning("Audio clip \"{}\": {} channels (only mono and stereo are played); silent",
                     name, channels);
        return false;
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        Log::Warning("Audio clip \"{}\": sample rate {} Hz is out of range; silent", name,
                     frequency);
        return false;
    }
    return true;
}

// Takes interleaved samples and never returns null: a refused shape gives the silent clip instead.
std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                int channels, int frequency) {
    if (!ValidShape(name, channels, frequency))
        return Silent(std::move(name));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    clip->format_ = Format::Int16;
    // Drops a trailing partial frame, so that the vector holds exactly frames times channels: 5
    // stereo samples become 4, which is 2 frames. ValidShape has already ruled out a channel count
    // of zero.
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    clip->frames_ = static_cast<long>(samples.size() / static_cast<std::size_t>(channels));
    clip->int16_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency) {
    if (!ValidShape(name, channels, frequency))
        return Silent(std::move(name));
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
    clip->format_ = Format::Float32;
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(channels));
    for (float& s : samples)
        s = Finite(s);
    clip->frames_ = static_cast<long>(samples.size() / static_cast<std::size_t>(channels));
    clip->float_ = std::move(samples);
    return clip;
}

// A valid mono shape with no samples; callers can use it like any other clip instead of testing
// for null.
std::shared_ptr<AudioClip> AudioClip::Silent(std::string name) {
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), 1, 22050));
}

float AudioClip::Sample(long frame, int channel) const {
    // Out-of-range requests are answered before ReadDeferred, so they never cause a file read.
    if (frame < 0 || frame >= frames_ || channel < 0 || channel >= channels_)
        return 0.0f;
    ReadDeferred();
    // Samples are interleaved: frame 3, channel 1 of a stereo clip is index 3 * 2 + 1 = 7.
    std::size_t i = static_cast<std::size_t>(frame) * static_cast<std::size_t>(channels_) +
                    static_cast<std::size_t>(channel);
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to just under 1.0.
    return format_ == Format::Int16 ? static_cast<float>(int16_[i]) / 32768.0f : float_[i];
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(std::string name, const std::uint8_t* bytes,
                                               std::size_t size, std::string& error,
                                               std::string* warning) {
    return Parse(std::move(name), bytes, size, size, error, warning);
}

// `size` is the number of bytes in hand and `fileSize` that of the whole file. When they are equal
// the samples are decoded; when `fileSize` is larger, only the clip's shape is worked out and no
// sample byte is read.
std::shared_ptr<AudioClip> AudioClip::Parse(std::string name, const std::uint8_t* bytes,
                                            std::size_t size, std::size_t fileSize,
                                            std::string& error, std::string* warning) {
    error.clear();
    const bool shapeOnly = fileSize > size;
    if (size < 12 || !bytes) {
        error = "too short for a RIFF header";
        return nullptr;
    }
    if (Tag(bytes, "RIFX")) {
        error = "big-endian RIFX files are not supported";
        return nullptr;
    }
    if (!Tag(bytes, "RIFF") || !Tag(bytes + 8, "WAVE")) {
        error = "not a RIFF/WAVE file";
        return nullptr;
    }

    const std::uint8_t* fmt = nullptr;
    std::size_t fmtSize = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    bool truncated = false;
    // Walk the chunks; the RIFF size field is not trusted, the real byte count is.
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* head = bytes + at;
        std::size_t declared = U32(head + 4);
        // Measured against the whole file, not the bytes in hand: otherwise a header read would
        // take a long data chunk for a truncated one and count too few frames.
        std::size_t available = fileSize - at - 8;
        std::size_t body = std::min(declared, available);
        if (Tag(head, "fmt ") && !fmt) {
            fmt = head + 8;
            fmtSize = body;
        } else if (Tag(head, "data") && !data) {
            data = head + 8;
            dataSize = body;
            truncated = declared > available;
        }
        // Such a chunk reaches the end of the file, so no other can follow it.
        if (declared > available)
            break;
        // A chunk declaring 5 bytes moves `at` by 8 + 5 + 1 = 14. In a header read this may jump
        // past `size`, which ends the loop.
        at += 8 + declared + (declared & 1u);  // chunks are padded to even sizes
    }
    if (!fmt) {
        error = "no format chunk";
        return nullptr;
    }
    if (fmtSize < 16) {
        error = "format chunk too short";
        return nullptr;
    }
    if (!data) {
        error = shapeOnly ? "no data chunk near the start" : "no data chunk";
        return nullptr;
    }

    std::uint16_t tag = U16(fmt);
    int channels = U16(fmt + 2);
    // Capped so that a huge unsigned rate does not turn negative as an int.
    int frequency = static_cast<int>(std::min<std::uint32_t>(U32(fmt + 4), 0x7fffffff));
    int bits = U16(fmt + 14);
    if (tag == kFormatExtensible) {
        // The 16-byte sub-format GUID starts at offset 24, so the chunk must hold 40 bytes.
        if (fmtSize < 40) {
            error = "extensible format chunk too short";
            return nullptr;
        }
        tag = U16(fmt + 24);  // first two bytes of the sub-format GUID
    }
    bool pcm = tag == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    bool flt = tag == kFormatFloat && (bits == 32 || bits == 64);
    if (!pcm && !flt) {
        error = fmt::format("unsupported sample format (format tag {}, {} bits)", tag, bits);
        return nullptr;
    }
    if (channels != 1 && channels != 2) {
        error = fmt::format("{} channels (only mono and stereo are supported)", channels);
        return nullptr;
    }
    if (frequency < kMinFrequency || frequency > kMaxFrequency) {
        error = fmt::format("sample rate {} Hz is out of range", frequency);
        return nullptr;
    }

    // The checks above leave at least 8 bits and one channel, so the division below cannot be by
    // zero.
    std::size_t sampleBytes = static_cast<std::size_t>(bits / 8);
    std::size_t frameBytes = sampleBytes * static_cast<std::size_t>(channels);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo (4 bytes a frame) give 2.
    std::size_t frames = dataSize / frameBytes;
    std::size_t count = frames * static_cast<std::size_t>(channels);
    if (truncated && warning)
        *warning =
            fmt::format("data chunk cut short by the end of the file; {} frames kept", frames);
    if (shapeOnly) {
        std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, frequency));
        // Must agree with the decoding below, where 8 and 16 bits become Int16 and the rest float;
        // ReadDeferred discards samples whose format differs from the one set here.
        clip->format_ = pcm && bits <= 16 ? Format::Int16 : Format::Float32;
        clip->frames_ = static_cast<long>(frames);
        return clip;
    }

    if (pcm && bits <= 16) {
        std::vector<std::int16_t> out(count);
        for (std::size_t i = 0; i < count; ++i) {
            const std::uint8_t* p = data + i * sampleBytes;
            // 8-bit WAV samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255
            // becomes 32512.
            out[i] = bits == 8 ? static_cast<std::int16_t>((p[0] - 128) * 256)
                               : static_cast<std::int16_t>(U16(p));
        }
        return FromInt16(std::move(name), std::move(out), channels, frequency);
    }
    std::vector<float> out(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * sampleBytes;
        float v = 0.0f;
        if (pcm && bits == 24) {
            // The three bytes go into the top of the word so that their sign bit lands in bit 31;
            // the shift right by 8 then extends it. FF FF FF gives -1, not 16777215.
            std::int32_t s = static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 24);
            v = static_cast<float>(s >> 8) / 8388608.0f;
        } else if (pcm) {
            v = static_cast<float>(static_cast<std::int32_t>(U32(p))) / 2147483648.0f;
        } else if (bits == 32) {
            std::uint32_t u = U32(p);
            // Copies the bit pattern unchanged; values beyond full scale are kept, and FromFloat
            // replaces those that are not finite.
            std::memcpy(&v, &u, sizeof v);
        } else {
            std::uint64_t u =
                static_cast<std::uint64_t>(U32(p)) | static_cast<std::uint64_t>(U32(p + 4)) << 32;
            double d;
            std::memcpy(&d, &u, sizeof d);
            // A double beyond the float range has no float to become; full scale is +-1.
            v = std::isnan(d) ? 0.0f : static_cast<float>(std::clamp(d, -1.0, 1.0));
        }
        out[i] = v;
    }
    return FromFloat(std::move(name), std::move(out), channels, frequency);
}

// Never null. A header read that fails, finds a cut-short data chunk or gives an empty clip falls
// through to the whole read, which does the logging.
std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path) {
    if (SoundSystem::mode() == SoundMode::Silent) {
        // The header is enough to know the clip's length; the samples wait until asked for.
        if (auto clip = ReadWav(path, true); clip && !clip->empty()) {
            clip->deferredPath_ = path;
            return clip;
        }
    }
    return ReadWav(path, false);
}

// Const because Sample is: loading late changes the stored samples but not the shape already
// reported.
void AudioClip::ReadDeferred() const {
    if (deferredPath_.empty())
        return;
    // The path is taken before the read, so the file is tried once even if that fails. The
    // explicit clear is needed because a moved-from string has no guaranteed content.
    const std::string path = std::move(deferredPath_);
    deferredPath_.clear();
    std::shared_ptr<AudioClip> full = ReadWav(path, false);
    // The file may have changed since its header was read: whatever frames it now has that fit
    // the shape the clip already reported are kept, the rest is silence.
    if (full && full->format_ == format_ && full->channels_ == channels_) {
        int16_ = std::move(full->int16_);
        float_ = std::move(full->float_);
    }
    // `frames_` stays as reported, and the vector is cut or padded to it, so that Sample's range
    // check also bounds its index.
    const std::size_t wanted =
        static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
    if (format_ == Format::Int16)
        int16_.resize(wanted, 0);
    else
        float_.resize(wanted, 0.0f);
}

// With `shapeOnly`, any trouble gives null without a log line; otherwise the result is always a
// clip, silent if need be.
std::shared_ptr<AudioClip> AudioClip::ReadWav(const std::string& path, bool shapeOnly) {
    // The chunks before the samples are small: a header read of this size finds them. A header
    // read that fails says nothing: the whole read that follows reports the trouble.
    constexpr std::size_t kHeadBytes = 64 * 1024;
    std::string why;
    std::optional<ReadableFile> file = ReadableFile::Open(path, FileKind::Sound, &why);
    std::string raw;
    const std::uintmax_t wanted =
        shapeOnly ? kHeadBytes : std::numeric_limits<std::uintmax_t>::max();
    if (!file || !file->Read(raw, &why, wanted)) {
        if (shapeOnly)
            return nullptr;
        Log::Warning("Sound file {} cannot be read ({}); it plays as silence", path, why);
        return Silent(path);
    }
    const auto fileSize = static_cast<std::size_t>(file->size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.data());
    std::string error, warning;
    auto clip = Parse(path, bytes, raw.size(), fileSize, error, &warning);
    // A warning also counts as failure here, so that the whole read repeats the parse and logs it.
    if (shapeOnly)
        return clip && warning.empty() ? clip : nullptr;
    if (!clip) {
        Log::Warning("Sound file {} is not usable ({}); it plays as silence", path, error);
        return Silent(path);
    }
    if (!warning.empty())
        Log::Warning("Sound file {}: {}", path, warning);
    return clip;
}

}  // namespace engine
