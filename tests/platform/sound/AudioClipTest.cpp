// Reading WAV files: the formats the game accepts, and every way a file can be unusable.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/TempDir.h"

using engine::AudioClip;
using engine::LogCapture;
using engine::LogLevel;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV files need: 0x1234 becomes 34 12. Bits above the lowest
// sixteen are dropped.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 22050 (0x5622) becomes 22 56 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so a tag must have at least four. That is why
// "fmt " carries a trailing space.
void PutTag(Bytes& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}
// The default for the declared size stands for "use the real size". Any other value is written as
// it is, even if it doesn't match the body, and then no pad byte is added.
void PutChunk(Bytes& b, const char* tag, const Bytes& body, std::uint32_t declared = 0xffffffff) {
    PutTag(b, tag);
    Put32(b, declared == 0xffffffff ? static_cast<std::uint32_t>(body.size()) : declared);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets, and the pad byte is not counted in the size. A body of 3
    // bytes is declared as 3 but takes up 4.
    if (body.size() % 2 && declared == 0xffffffff)
        b.push_back(0);
}

// The tests fill this by position, as in {3, 1, 44100, 32}, so the order of the fields matters.
// The cases below use tag 1 for integer samples and 3 for floating point.
struct Fmt {
    unsigned tag = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned bits = 16;
    bool extensible = false;
};

// Gives the 16 bytes of a plain format chunk, or 40 with the extensible part.
Bytes FmtBody(const Fmt& f) {
    Bytes b;
    // An extensible header has its own marker here, and the real format tag moves into the
    // sub-format further down.
    Put16(b, f.extensible ? 0xFFFE : f.tag);
    Put16(b, f.channels);
    Put32(b, f.rate);
    // Bytes per second: 22050 frames of 2 channels at 16 bits make 88200.
    Put32(b, f.rate * f.channels * f.bits / 8);
    // Bytes per frame, so 4 for 16-bit stereo.
    Put16(b, f.channels * f.bits / 8);
    Put16(b, f.bits);
    if (f.extensible) {
        // The count of extension bytes that follow: 2 for the bits, 4 for the speakers, 2 for the
        // tag and 14 for the tail.
        Put16(b, 22);
        Put16(b, f.bits);
        Put32(b, f.channels == 2 ? 3 : 4);
        Put16(b, f.tag);  // sub-format GUID: the format tag, then the fixed tail
        const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        b.insert(b.end(), tail, tail + 14);
    }
    return b;
}

// The body is built first because the RIFF size covers all that follows the size field. With a
// plain format and 4 data bytes that is 4 + 24 + 12 = 40, in a file of 48 bytes.
Bytes Wav(const Fmt& f, const Bytes& data, const Bytes& extraChunkBeforeData = {}) {
    Bytes body;
    PutTag(body, "WAVE");
    PutChunk(body, "fmt ", FmtBody(f));
    // An empty extra chunk is left out altogether, not written with size zero.
    if (!extraChunkBeforeData.empty())
        PutChunk(body, "LIST", extraChunkBeforeData);
    PutChunk(body, "data", data);
    Bytes out;
    PutTag(out, "RIFF");
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// A refused file gives a null clip. The error text goes through a local string because ParseWav
// needs one, while callers that don't care may pass null.
std::shared_ptr<AudioClip> Parse(const Bytes& b, std::string* error = nullptr,
                                 std::string* warning = nullptr) {
    std::string e;
    auto clip = AudioClip::ParseWav("test", b.data(), b.size(), e, warning);
    if (error)
        *error = e;
    return clip;
}

}  // namespace

TEST(AudioClip, ReadsEveryAcceptedSampleFormat) {
    // Two frames per file: full negative then half positive, per channel.
    struct Case {
        const char* what;
        Fmt fmt;
        Bytes data;
        // Samples of 8 and 16 bits are expected as 16-bit integers, and the wider and
        // floating-point ones as floats.
        AudioClip::Format format;
        float first, second;
    };
    // Copies the bits as the machine stores them, which on a little-endian machine is the order
    // WAV uses.
    auto f32 = [](float v) {
        Bytes b(4);
        std::memcpy(b.data(), &v, 4);
        return b;
    };
    auto f64 = [](double v) {
        Bytes b(8);
        std::memcpy(b.data(), &v, 8);
        return b;
    };
    auto cat = [](std::initializer_list<Bytes> parts) {
        Bytes out;
        for (auto& p : parts)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // 8-bit samples are unsigned around 128, so 0xC0 gives (192 - 128) / 128 = 0.5. The wider
    // integers are signed: 0x4000 is 16384 / 32768 = 0.5. A sample that is not a number has to
    // read as silence.
    const Case cases[] = {
        {"8-bit", {1, 1, 11025, 8}, {0x00, 0xC0}, AudioClip::Format::Int16, -1.0f, 0.5f},
        {"16-bit",
         {1, 1, 22050, 16},
         {0x00, 0x80, 0x00, 0x40},
         AudioClip::Format::Int16,
         -1.0f,
         0.5f},
        {"24-bit",
         {1, 1, 48000, 24},
         {0x00, 0x00, 0x80, 0x00, 0x00, 0x40},
         AudioClip::Format::Float32,
         -1.0f,
         0.5f},
        {"32-bit int",
         {1, 1, 44100, 32},
         {0, 0, 0, 0x80, 0, 0, 0, 0x40},
         AudioClip::Format::Float32,
         -1.0f,
         0.5f},
        {"float",
         {3, 1, 44100, 32},
         cat({f32(-1.0f), f32(0.5f)}),
         AudioClip::Format::Float32,
         -1.0f,
         0.5f},
        {"double",
         {3, 1, 44100, 64},
         cat({f64(-1.0), f64(0.5)}),
         AudioClip::Format::Float32,
         -1.0f,
         0.5f},
        {"extensible 16-bit",
         {1, 1, 22050, 16, true},
         {0x00, 0x80, 0x00, 0x40},
         AudioClip::Format::Int16,
         -1.0f,
         0.5f},
        {"not a number",
         {3, 1, 44100, 32},
         cat({f32(std::nanf("")), f32(0.5f)}),
         AudioClip::Format::Float32,
         0.0f,
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto clip = Parse(Wav(c.fmt, c.data), &error);
        // The test must stop if the clip is null, since the checks below dereference it.
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->format(), c.format);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), static_cast<int>(c.fmt.rate));
        ASSERT_EQ(clip->frames(), 2);
        // The tolerance leaves room for either scale: 16384 / 32767 is 0.500015, not exactly a
        // half.
        EXPECT_NEAR(clip->Sample(0, 0), c.first, 1e-3);
        EXPECT_NEAR(clip->Sample(1, 0), c.second, 1e-3);
    }
}

// A double beyond the float range has no float to become (the cast would be undefined).
TEST(AudioClip, DoublesBeyondFullScaleAreClipped) {
    Bytes data(16);
    const double samples[2] = {-1e300, 1e300};
    std::memcpy(data.data(), samples, sizeof samples);
    std::string error;
    auto clip = Parse(Wav({3, 1, 44100, 64}, data), &error);
    ASSERT_TRUE(clip) << error;
    // Compared exactly, since a clipped sample has to land on full scale itself.
    EXPECT_EQ(clip->Sample(0, 0), -1.0f);
    EXPECT_EQ(clip->Sample(1, 0), 1.0f);
}

TEST(AudioClip, StereoFramesSkippedChunksAndShortData) {
    // Stereo, an odd-sized chunk (padded) before the data, and a data chunk that claims more
    // bytes than the file holds: the whole frames present are kept, with a warning.
    Bytes data = {0x00, 0x40, 0x00, 0xC0, 0x00, 0x20, 0x00, 0xE0, 0x11};
    // The data is two stereo frames of 4 bytes and one stray byte, 0x11. The extra chunk has 3
    // bytes, so a reader that forgets its pad byte would look for the data chunk one byte too
    // early.
    Bytes b = Wav({1, 2, 22050, 16}, data, {'a', 'b', 'c'});
    // Overstate the data size.
    std::size_t at = b.size() - data.size() - 1 - 4;
    // Counting back from the end passes the pad byte, the 9 data bytes and the 4 size bytes. This
    // check stops the test if Wav's layout changes, before the wrong bytes are overwritten.
    ASSERT_EQ(std::memcmp(&b[at - 4], "data", 4), 0);
    // The two low bytes become 0x10ff, so the chunk claims 4351 bytes where 9 are present.
    b[at] = 0xff;
    b[at + 1] = 0x10;
    b.pop_back();  // drop the pad byte written for the odd size
    std::string error, warning;
    auto clip = Parse(b, &error, &warning);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->channels(), 2);
    // 9 bytes hold two whole frames of 4, and the stray byte is dropped.
    EXPECT_EQ(clip->frames(), 2);
    EXPECT_NEAR(clip->Sample(0, 0), 0.5f, 1e-4);
    EXPECT_NEAR(clip->Sample(0, 1), -0.5f, 1e-4);
    EXPECT_NEAR(clip->Sample(1, 1), -0.25f, 1e-4);
    // The length counts frames, not single samples, so it is 2 / 22050 and not 4 / 22050.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f / 22050.0f);
    EXPECT_NE(warning.find("cut short"), std::string::npos);
    // Reads outside the clip are silence, not a crash.
    EXPECT_EQ(clip->Sample(2, 0), 0.0f);
    // Stereo has channels 0 and 1, so channel 2 is the first one outside.
    EXPECT_EQ(clip->Sample(0, 2), 0.0f);
}

TEST(AudioClip, RefusesUnusableFilesWithAReason) {
    Bytes good = Wav({}, {0, 0, 0, 0});
    // Builds a file that lacks just the named chunk. Its RIFF size is 0, yet the reason expected
    // below is the missing chunk, so that size must not be what gets the file refused.
    auto without = [&](const char* tag) {
        Bytes b;
        PutTag(b, "RIFF");
        Put32(b, 0);
        PutTag(b, "WAVE");
        if (std::strcmp(tag, "fmt ") != 0)
            PutChunk(b, "fmt ", FmtBody({}));
        if (std::strcmp(tag, "data") != 0)
            PutChunk(b, "data", {0, 0});
        return b;
    };
    Bytes rifx = good;
    std::memcpy(rifx.data(), "RIFX", 4);
    Bytes shortFmt;
    PutTag(shortFmt, "RIFF");
    Put32(shortFmt, 0);
    PutTag(shortFmt, "WAVE");
    // Four bytes hold only the tag and the channel count, so the reader has to check the chunk's
    // length before it reads the rate.
    PutChunk(shortFmt, "fmt ", {1, 0, 1, 0});
    PutChunk(shortFmt, "data", {0, 0});

    struct Case {
        const char* what;
        Bytes bytes;
        const char* reason;
    };
    // Each file should fail for its own reason alone. The text is 13 bytes, long enough to get
    // past the length check and fail on its tag. The 6-channel data is 12 bytes, one whole 16-bit
    // frame, so only the channel count can be at fault.
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'},
         "not a RIFF"},
        {"big-endian", rifx, "RIFX"},
        {"no format", without("fmt "), "no format chunk"},
        {"no data", without("data"), "no data chunk"},
        {"short format", shortFmt, "format chunk too short"},
        {"compressed", Wav({2, 1, 22050, 4}, {0, 0}), "unsupported sample format"},
        {"12-bit", Wav({1, 1, 22050, 12}, {0, 0}), "unsupported sample format"},
        {"6 channels", Wav({1, 6, 22050, 16}, Bytes(12)), "6 channels"},
        {"no channels", Wav({1, 0, 22050, 16}, {}), "0 channels"},
        {"rate 0", Wav({1, 1, 0, 16}, {0, 0}), "sample rate"},
        {"rate too high", Wav({1, 1, 4000000, 16}, {0, 0}), "sample rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(Parse(c.bytes, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioClip, MissingOrBrokenFileWarnsAndPlaysSilence) {
    TempDir dir;
    {
        // The text holds zero bytes, so its length is taken from the array, less the terminator:
        // 16 bytes. The header claims 16 more after its size field, but only 8 follow.
        const char broken[] = "RIFF\x10\0\0\0WAVEjunk";
        // The unnamed stream closes at the end of the statement, so the bytes are on disk before
        // the file is loaded.
        std::ofstream(dir.File("broken.wav"), std::ios::binary).write(broken, sizeof broken - 1);
    }
    // The last path is the folder itself, which exists but can't be read as a file.
    for (std::string path : {dir.File("missing.wav"), dir.File("broken.wav"), dir.path()}) {
        SCOPED_TRACE(path);
        // A fresh capture for each path keeps the counts apart.
        LogCapture cap;
        auto clip = AudioClip::LoadWav(path);
        // A failed load still gives a clip, so callers need no null check. It is empty and has no
        // length.
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->empty());
        EXPECT_EQ(clip->length(), 0.0f);
        EXPECT_EQ(cap.Count(LogLevel::Warning, path), 1);
        EXPECT_EQ(cap.Count(LogLevel::Warning, ""), 1);
    }
}

TEST(AudioClip, FromSamplesRefusesBadShapesAndCutsPartialFrames) {
    LogCapture cap;
    // Five samples make two stereo frames, and the fifth is cut off.
    auto stereo = AudioClip::FromInt16("s", {1, 2, 3, 4, 5}, 2, 22050);
    EXPECT_EQ(stereo->frames(), 2);
    // Four samples would be one whole frame of four channels, so only the channel count can get
    // this refused.
    auto bad = AudioClip::FromFloat("q", {0.1f, 0.2f, 0.3f, 0.4f}, 4, 22050);
    EXPECT_TRUE(bad->empty());
    EXPECT_EQ(cap.Count(LogLevel::Warning, "4 channels"), 1);
    // A refused clip still has an id of its own.
    EXPECT_NE(stereo->id(), bad->id());
}

// With no sound output a file's samples stay on disk until something asks for them; the clip
// knows its length from the header alone, and a file changed in between reads as what fits.
TEST(AudioClip, SilentOutputReadsSamplesOnlyWhenAskedFor) {
    // The mode has to be set before the clip is loaded, because it decides whether the samples are
    // read at once.
    engine::SoundSystem::Init(engine::SoundMode::Silent);
    TempDir dir;
    // A long clip (past the header read) with a chunk before its samples.
    Bytes data;
    // Neighbouring values differ by 7, so samples read from a wrong offset show up. The 50000
    // values make 25000 stereo frames.
    for (int i = 0; i < 50000; ++i)
        Put16(data, static_cast<unsigned>(i * 7) & 0xffff);
    // The extra chunk moves the samples: 12 bytes of header, 24 of format, 308 of extra chunk and
    // 8 of data header put the first sample at byte 352.
    const Bytes file = Wav({1, 2, 44100, 16}, data, Bytes(300, 'x'));
    std::ofstream(dir.File("long.wav"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()),
               static_cast<std::streamsize>(file.size()));
    auto clip = AudioClip::LoadWav(dir.File("long.wav"));
    // The same bytes parsed from memory serve as the reference for what is read from disk.
    auto direct = Parse(file);
    ASSERT_TRUE(clip && direct);
    EXPECT_EQ(clip->frames(), 25000);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->format(), AudioClip::Format::Int16);
    EXPECT_FLOAT_EQ(clip->length(), direct->length());
    EXPECT_EQ(clip->Sample(1234, 1), direct->Sample(1234, 1));
    EXPECT_EQ(clip->int16Samples(), direct->int16Samples());

    // Loaded while the file is still whole, so its header promises 25000 frames. Asking for a
    // sample before the file is cut would read them all and defeat the test.
    auto cut = AudioClip::LoadWav(dir.File("long.wav"));
    // Of the 4000 bytes kept, 3648 are samples, which makes 912 whole frames. Frame 10 is
    // therefore still real, and frame 24999 has to read as silence.
    std::ofstream(dir.File("long.wav"), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(file.data()), 4000);
    LogCapture cap;
    EXPECT_EQ(cut->int16Samples().size(), 50000u);  // the frames the header promised
    EXPECT_EQ(cut->Sample(24999, 0), 0.0f);
    EXPECT_EQ(cut->Sample(10, 0), direct->Sample(10, 0));
    // The sound system is shared by the whole program, so the mode would otherwise carry over into
    // later tests.
    engine::SoundSystem::Shutdown();
}
