// Sound output through the OpenAL loopback device: what the sources play is really mixed into
// the output, with their pitch and the master volume; and the silent fall-back.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/AudioSource.h"
#include "platform/sound/SoundSystem.h"

using engine::AudioClip;
using engine::AudioListener;
using engine::AudioSource;
using engine::SoundMode;
using engine::SoundSystem;

namespace {

// Clips and output share one rate, so at pitch 1 a clip's frame matches an output frame.
constexpr int kRate = 22050;

// Amplitude must stay within 1, or the samples would not fit 16 bits. At 0.5 the highest sample is
// about 16383, and 0.2 seconds make about 4410 samples.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(amplitude * 32767.0f *
                                         std::sin(6.2831853 * hz * static_cast<double>(i) / kRate));
    return AudioClip::FromInt16("sine", std::move(s), 1, kRate);
}

// The highest absolute sample over all channels, and 0 for empty output.
float Peak(const std::vector<float>& out) {
    float p = 0.0f;
    for (float v : out)
        p = std::max(p, std::fabs(v));
    return p;
}

// Sign changes of the first channel, skipping the first `skip` frames (the source's start).
int ZeroCrossings(const std::vector<float>& out, int channels, int skip) {
    // Each frame is compared with the one before it, so counting starts one frame past the skipped
    // ones: with 256 skipped in stereo, index 514 against 512. Zero counts as positive, so silence
    // gives no crossings.
    int n = 0;
    for (std::size_t i = static_cast<std::size_t>(skip + 1) * channels; i < out.size();
         i += channels)
        if ((out[i] >= 0.0f) != (out[i - channels] >= 0.0f))
            ++n;
    return n;
}

class SoundOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::SoundOptions o;
        o.loopbackFrequency = kRate;
        // Init returns the mode it reached, so a fall-back to silence stops the test here instead
        // of failing the sound checks later.
        ASSERT_EQ(SoundSystem::Init(SoundMode::Loopback, o), SoundMode::Loopback);
        AudioListener::SetVolume(1.0f);
        source = app.persistent().CreateNode("speaker")->AddComponent<AudioSource>();
    }
    // The application is a member and outlives this call, so the source still exists while the
    // sound system shuts down.
    void TearDown() override {
        AudioListener::SetVolume(1.0f);
        SoundSystem::Shutdown();
    }
    // A loopback device mixes only when asked, so sound time moves on by exactly what is rendered,
    // whatever the speed of the machine.
    std::vector<float> Render(float seconds) {
        std::vector<float> out;
        EXPECT_TRUE(SoundSystem::Render(out, static_cast<int>(seconds * kRate)));
        return out;
    }

    engine::Application app;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(SoundOutput, PlayedClipIsHeardAndStopsAtItsEnd) {
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
    source->SetClip(Sine(440.0f, 0.2f));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Peak(Render(0.1f)), 0.2f);
    // With the 0.1 seconds before, this makes 0.25, past the end of the 0.2-second clip.
    Render(0.15f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(Peak(Render(0.05f)), 0.0f);
}

TEST_F(SoundOutput, PitchRaisesTheFrequency) {
    // At pitch 1.2 this clip lasts about 0.83 seconds, still longer than the half second rendered.
    auto clip = Sine(500.0f, 1.0f);
    auto crossingsAt = [&](float pitch) {
        source->SetPitch(pitch);
        source->SetClip(clip);
        source->Play();
        auto out = Render(0.5f);
        // Stopping here lets the second measurement start with no sound left from the first.
        source->Stop();
        return ZeroCrossings(out, SoundSystem::outputChannels(), 256);
    };
    int normal = crossingsAt(1.0f);
    int raised = crossingsAt(1.2f);
    // 500 Hz over the measured ~0.49 s: about 490 crossings.
    EXPECT_NEAR(normal, 490, 15);
    // The ratio removes what both runs share, such as the length measured: about 586 crossings
    // against 488.
    EXPECT_NEAR(static_cast<double>(raised) / normal, 1.2, 0.03);
}

TEST_F(SoundOutput, VolumeAndMasterVolumeScaleTheOutput) {
    source->SetClip(Sine(440.0f, 2.0f));
    source->SetLoop(true);
    source->Play();
    // The full level is measured, not assumed, so any gain in the mixing cancels out in the ratio.
    float full = Peak(Render(0.2f));
    source->SetVolume(0.5f);
    Render(0.05f);  // let the gain change settle
    EXPECT_NEAR(Peak(Render(0.2f)) / full, 0.5f, 0.05f);

    AudioListener::SetVolume(0.0f);
    Render(0.05f);
    EXPECT_EQ(Peak(Render(0.2f)), 0.0f);
    EXPECT_TRUE(source->isPlaying());  // silenced, not stopped

    AudioListener::SetVolume(1.0f);
    Render(0.05f);
    EXPECT_GT(Peak(Render(0.2f)), 0.1f);
}

TEST_F(SoundOutput, NewClipCutsOffTheOneSounding) {
    source->SetClip(Sine(440.0f, 1.0f));
    source->Play();
    Render(0.05f);
    source->SetClip(AudioClip::Silent("nothing"));
    source->Play();
    // An empty clip has nothing to play, so the source is idle at once, and the old sine must not
    // sound on.
    EXPECT_FALSE(source->isPlaying());
    // A short stretch goes unchecked so that the cut-off sound can die away before exact silence
    // is demanded.
    Render(0.02f);
    EXPECT_EQ(Peak(Render(0.1f)), 0.0f);
}

TEST_F(SoundOutput, SourcesSurviveAChangeOfBackend) {
    source->SetClip(Sine(440.0f, 1.0f));
    source->SetVolume(0.25f);
    SoundSystem::Init(SoundMode::Loopback, {"", kRate, 2});
    // Playback does not carry over to the new backend, so the source has to be started again.
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // the new backend gets a voice with the source's clip and settings
    float p = Peak(Render(0.1f));
    // A sine of 0.5 at volume 0.25 should peak near 0.125. At full volume it would go over the
    // upper limit, so the bounds show that the volume was kept.
    EXPECT_GT(p, 0.05f);
    EXPECT_LT(p, 0.2f);
}

TEST(SoundSystem, UnopenableDeviceFallsBackToSilenceWithOneWarning) {
    engine::Application app;
    engine::LogCapture cap;
    engine::SoundOptions o;
    o.device = "no such sound device";
    EXPECT_EQ(SoundSystem::Init(SoundMode::Device, o), SoundMode::Silent);
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "runs silent"), 1);
    std::vector<float> out;
    EXPECT_FALSE(SoundSystem::Render(out, 100));
    EXPECT_TRUE(out.empty());

    // The silent backend still times playback against the frame clock.
    auto* source = app.persistent().CreateNode("s")->AddComponent<AudioSource>();
    // 11025 zero samples at 22050 a second last half a second.
    source->SetClip(AudioClip::FromInt16("half", std::vector<std::int16_t>(kRate / 2), 1, kRate));
    source->Play();
    app.RunFrame();
    EXPECT_TRUE(source->isPlaying());
    // With the frame above this makes 32, so the half second runs out only if a frame lasts at
    // least 1/64 of a second on average.
    for (int i = 0; i < 31; ++i)
        app.RunFrame();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, ""), 1);
    SoundSystem::Shutdown();
}
