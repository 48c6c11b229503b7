#pragma once
// A sound held in memory: interleaved PCM samples, mono or stereo, either 16-bit integers or
// 32-bit floats, at a sample rate. Clips are shared and immutable once made; the sound backend
// uploads one the first time a source plays it and lets go of it when the clip dies.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
  public:
    enum class Format { Int16, Float32 };

    // Sample rates and channel counts a clip accepts.
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 192000;

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Clips made from samples. The sample count is cut to whole frames. An unusable channel
    // count or rate gives a warning and a silent clip.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, std::vector<std::int16_t> samples,
                                                int channels, int frequency);
    static std::shared_ptr<AudioClip> FromFloat(std::string name, std::vector<float> samples,
                                                int channels, int frequency);
    // A clip without frames: it plays as silence and has zero length.
    static std::shared_ptr<AudioClip> Silent(std::string name);

    // Reads a WAV file: RIFF/WAVE with PCM 8/16/24/32-bit integers or 32/64-bit floats, mono or
    // stereo, plain or extensible format header. 8- and 16-bit data is kept as 16-bit, wider data
    // as float. A missing or unreadable file gives one warning naming it and why, and a silent
    // clip with the file's name. While the sound output is silent only the file's header is
    // read: the samples, which nothing would play, are read the first time they are asked for.
    static std::shared_ptr<AudioClip> LoadWav(const std::string& path);
    // The same from bytes in memory: nullptr and `error` set when they are not a usable WAV.
    // A data chunk cut short by the end of the file is accepted (whole frames) with a note in
    // `warning`.
    static std::shared_ptr<AudioClip> ParseWav(std::string name, const std::uint8_t* bytes,
                                               std::size_t size, std::string& error,
                                               std::string* warning = nullptr);

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    long frames() const { return frames_; }
    bool empty() const { return frames_ == 0; }
    // Length in seconds at pitch 1.
    float length() const {
        return frames_ == 0 ? 0.0f : static_cast<float>(frames_) / static_cast<float>(frequency_);
    }
    // Interleaved samples of the clip's format (the other one is empty).
    const std::vector<std::int16_t>& int16Samples() const {
        ReadDeferred();
        return int16_;
    }
    const std::vector<float>& floatSamples() const {
        ReadDeferred();
        return float_;
    }
    // One sample as a float in [-1, 1].
    float Sample(long frame, int channel) const;

    // Unique for the process; the backend keys its uploaded copies by it.
    std::uint64_t id() const { return id_; }

  private:
    AudioClip(std::string name, int channels, int frequency);
    static bool ValidShape(const std::string& name, int channels, int frequency);
    // Parses a whole file in memory, or (`fileSize` larger than `size`) the head of a file of
    // that size for its shape alone.
    static std::shared_ptr<AudioClip> Parse(std::string name, const std::uint8_t* bytes,
                                            std::size_t size, std::size_t fileSize,
                                            std::string& error, std::string* warning);
    static std::shared_ptr<AudioClip> ReadWav(const std::string& path, bool shapeOnly);
    // Reads the samples of a clip loaded by its header only.
    void ReadDeferred() const;

    std::string name_;
    Format format_ = Format::Int16;
    int channels_ = 1;
    int frequency_ = 22050;
    long frames_ = 0;
    mutable std::vector<std::int16_t> int16_;
    mutable std::vector<float> float_;
    mutable std::string deferredPath_;  // set while the samples are still in the file
    std::uint64_t id_;
};

}  // namespace engine
