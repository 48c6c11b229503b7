// The effect player: made once on demand, its four play forms, bad effect numbers and names,
// the shipped catalogue, and what reaches the sound output.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "AudioTestFixture.h"
#include "audio/AudioVoider.h"
#include "audio/MusicManager.h"
#include "core/SoundEffect.h"
#include "platform/engine/Log.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "platform/storage/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using game::AudioResources;
using game::AudioVoider;

namespace {

// Each test drives the one shared effect player obtained from AudioVoider::instance() and reads
// the result back from its single AudioSource or from the captured log. The early tests settle
// when the player is made, found or withheld, the middle ones cover its play calls, and the last
// ones check the shipped clips and the rendered output. A LogCapture counts only what is logged
// during its lifetime, so where it is created decides which calls a test judges. Tests that listen
// call UseLoopback first and render afterwards.
constexpr const char* kMadeMessage =
    "Could not locate an AudioVoider object. AudioVoider was Generated Automaticly.";

// Keeps a running sum of squares on channel 0: each frame adds its own square and, from frame
// number window on, subtracts the one that has just left. The sum is divided by the full window
// even when the clip is shorter, so a short clip counts as if padded with silence. The window must
// be above zero.
float LoudestWindowRms(const engine::AudioClip& c, long window) {
    double best = 0.0, acc = 0.0;
    for (long i = 0; i < c.frames(); ++i) {
        acc += c.Sample(i, 0) * c.Sample(i, 0);
        if (i >= window)
            acc -= c.Sample(i - window, 0) * c.Sample(i - window, 0);
        best = std::max(best, acc);
    }
    return static_cast<float>(std::sqrt(best / static_cast<double>(window)));
}

// Averages over the whole clip, on channel 0 only. The floor of 1 on the divisor makes an empty
// clip give 0 instead of dividing by zero.
float Rms(const engine::AudioClip& c) {
    double acc = 0.0;
    for (long i = 0; i < c.frames(); ++i)
        acc += c.Sample(i, 0) * c.Sample(i, 0);
    return static_cast<float>(std::sqrt(acc / std::max(1L, c.frames())));
}

}  // namespace

TEST_F(AudioTest, EffectPlayerIsMadeOnceAndOutlivesSceneLoads) {
    // The capture has to exist before the first instance() call, since that call logs the message
    // counted below.
    LogCapture cap;
    AudioVoider* player = AudioVoider::instance();
    ASSERT_NE(player->node(), nullptr);
    // The player must sit in the persistent scene, because loading another scene has to leave it
    // in place.
    EXPECT_EQ(player->node()->scene(), &app.persistent());
    EXPECT_NE(player->audio, nullptr);
    EXPECT_EQ(player->Audio.size(), AudioResources::Effects().size());
    EXPECT_EQ(AudioVoider::instance(), player);

    app.LoadSceneNow("AudioB");
    app.RunFrame();
    EXPECT_EQ(AudioVoider::instance(), player);
    // One message over the whole test shows that the later calls, before and after the scene load,
    // found the player and did not make another.
    EXPECT_EQ(cap.Count(LogLevel::Info, kMadeMessage), 1);
    EXPECT_EQ(app.persistent().FindObjectsOfType<AudioVoider>().size(), 1u);
}

// A scene may build the player itself from the registered template; instance() must then adopt it,
// and it must outlive the scene that brought it.
TEST_F(AudioTest, PlayerCarriedByASceneIsFoundNotMade) {
    engine::Application::RegisterScene("WithPlayer", [](engine::Scene& s) {
        engine::Resources::Load(std::string(game::kSoundFXPath))->build(*s.CreateNode("FX"));
    });
    app.LoadSceneNow("WithPlayer");
    // Starts after the load, so only the instance() call is judged.
    LogCapture cap;
    AudioVoider* player = AudioVoider::instance();
    EXPECT_EQ(cap.Count(LogLevel::Info, kMadeMessage), 0);
    EXPECT_NE(player->audio, nullptr);
    app.LoadSceneNow("AudioB");
    EXPECT_EQ(AudioVoider::instance(), player);
}

TEST_F(AudioTest, NothingIsMadeOnceTheAppHasQuit) {
    AudioVoider* before = AudioVoider::instance();
    // The quit comes before the node is destroyed. From then on there is no player to find and
    // none may be made, yet instance() must still return a pointer that callers can use.
    app.SendQuit();
    engine::Destroy(before->node());
    LogCapture cap;
    AudioVoider* effects = AudioVoider::instance();
    game::MusicManager* music = game::MusicManager::instance();
    EXPECT_EQ(effects->node(), nullptr);
    EXPECT_EQ(music->node(), nullptr);
    EXPECT_EQ(music->audio, nullptr);
    effects->PlayAudio(7, true);  // a stand-in that plays nothing, quietly
    effects->PlayAudio("Buy", false);
    // Covers both instance() calls and both plays, because the capture was opened before them.
    EXPECT_TRUE(cap.entries().empty());
    EXPECT_EQ(engine::FindObjectOfType<AudioVoider>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<game::MusicManager>(), nullptr);
}

// Runs each play form 300 times, checking the volume on every call and gathering the lowest and
// highest pitch. Clip and playing state are checked once, after the last call.
TEST_F(AudioTest, PlayFormsSetVolumePitchAndClip) {
    AudioVoider* p = AudioVoider::instance();
    struct Case {
        // Here num is the expected position in the player's Audio list, and low and high bound the
        // pitch. Equal bounds mean that the pitch is fixed.
        const char* what;
        std::function<void()> play;
        int num;
        float volume, low, high;
    };
    const Case cases[] = {
        {"landing, random pitch", [&] { p->PlayAudio(7, true); }, 7, 1.0f, 0.8f, 1.2f},
        {"explosion, random pitch", [&] { p->PlayAudio(3, true); }, 3, 1.0f, 0.8f, 1.2f},
        {"click, plain", [&] { p->PlayAudio(10, false); }, 10, 1.0f, 1.0f, 1.0f},
        {"layer clear, pitch range",
         [&] {
             p->PlayAudio(2, {1.0f, 1.2f}, 1.0f);
         },
         2, 1.0f, 1.0f, 1.2f},
        {"boost unit, volume", [&] { p->PlayAudio(12, 0.7f, false); }, 12, 0.7f, 1.0f, 1.0f},
        {"volume with random pitch", [&] { p->PlayAudio(13, 0.5f, true); }, 13, 0.5f, 0.8f, 1.2f},
        {"by name", [&] { p->PlayAudio("NoMoney", false); }, 15, 1.0f, 1.0f, 1.0f},
        {"by name, random pitch", [&] { p->PlayAudio("Buy", true); }, 16, 1.0f, 0.8f, 1.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both start outside any expected pitch, so the first play replaces them.
        float lo = 10.0f, hi = 0.0f;
        for (int i = 0; i < 300; ++i) {
            c.play();
            EXPECT_FLOAT_EQ(p->audio->volume(), c.volume);
            lo = std::min(lo, p->audio->pitch());
            hi = std::max(hi, p->audio->pitch());
        }
        EXPECT_EQ(p->audio->clip(), p->Audio[static_cast<std::size_t>(c.num)].audio);
        EXPECT_TRUE(p->audio->isPlaying());
        EXPECT_GE(lo, c.low);
        EXPECT_LE(hi, c.high);
        // With even draws over 0.8 to 1.2, the lowest 0.02 is a twentieth of the range, so 300
        // draws all miss it with a chance of about 2 in 10 million. The fixture's fixed seed also
        // makes the outcome repeatable.
        if (c.low < c.high) {  // the draws cover the range
            EXPECT_LT(lo, c.low + 0.02f);
            EXPECT_GT(hi, c.high - 0.02f);
        }
    }
}

// No frame runs between the two calls, so both act on the same source. The first uses a random
// pitch, so the final 1.0 also shows that a plain play resets the pitch left by the one before.
TEST_F(AudioTest, SecondEffectOfAFrameCutsOffTheFirst) {
    AudioVoider* p = AudioVoider::instance();
    p->PlayAudio(7, true);
    p->PlayAudio("Press", false);
    EXPECT_EQ(p->audio->clip(), p->Audio[14].audio);
    EXPECT_EQ(p->Audio[14].name, "Press");
    EXPECT_FLOAT_EQ(p->audio->pitch(), 1.0f);
}

TEST_F(AudioTest, UnknownEffectsWarnAndLeaveTheSoundingOneAlone) {
    AudioVoider* p = AudioVoider::instance();
    p->PlayAudio(7, false);
    LogCapture cap;
    p->PlayAudio(-1, true);
    // The size is the first number past the end, the nearest wrong value above the valid range.
    p->PlayAudio(static_cast<int>(p->Audio.size()), false);
    p->PlayAudio(1000, {1.0f, 1.2f}, 1.0f);
    p->PlayAudio(-5, 0.3f, false);
    p->PlayAudio("press", false);  // names are case-sensitive
    p->PlayAudio("", true);
    EXPECT_EQ(cap.Count(LogLevel::Warning, "not in the catalogue"), 6);
    EXPECT_EQ(p->audio->clip(), p->Audio[7].audio);
    // The refused call with volume 0.3 must not have touched the source, so the volume of the
    // first play still stands.
    EXPECT_FLOAT_EQ(p->audio->volume(), 1.0f);
    EXPECT_TRUE(p->audio->isPlaying());
}

TEST_F(AudioTest, ShippedSoundsAreCompleteDistinctAndLevelled) {
    LogCapture cap;
    const auto& effects = AudioResources::Effects();
    // Stops the test here if the list is too short, as positions up to 16 are read below without a
    // further check.
    ASSERT_GE(effects.size(), 14u + 3u);
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    float quietestEffect = 1.0f;
    for (const auto& e : effects) {
        SCOPED_TRACE(std::string(e.name));
        auto c = AudioResources::Clip(e.file);
        // An empty clip has to end the test, or the last-sample check would read frame -1.
        ASSERT_FALSE(c->empty());
        EXPECT_EQ(c->channels(), 1);
        EXPECT_EQ(c->frequency(), 22050);
        EXPECT_LT(c->length(), 2.5f);
        // Starts and ends on silence: no click when it starts or is cut off at its end.
        EXPECT_EQ(c->Sample(0, 0), 0.0f);
        EXPECT_EQ(c->Sample(c->frames() - 1, 0), 0.0f);
        // Compares with the clips already passed, so each pair is compared once and the same sound
        // stored under two names is caught.
        for (const auto& other : clips)
            EXPECT_NE(c->int16Samples(), other->int16Samples());
        clips.push_back(c);
        // 1102 frames at 22050 Hz is about 50 ms. The loudest stretch is used because a long fade
        // would pull down the average of the whole clip.
        quietestEffect = std::min(quietestEffect, LoudestWindowRms(*c, 1102));
    }
    // The named effect numbers the game plays are the catalogue's positions.
    const std::pair<game::SoundEffect, const char*> numbered[] = {
        {game::SoundEffect::Multiplier, "Multiplier"},
        {game::SoundEffect::PlanetBought, "PlanetBought"},
        {game::SoundEffect::LayerClear, "LayerClear"},
        {game::SoundEffect::Explosion, "Explosion"},
        {game::SoundEffect::Magnet, "Magnet"},
        {game::SoundEffect::Star, "Star"},
        {game::SoundEffect::Whoosh, "Whoosh"},
        {game::SoundEffect::Land, "Land"},
        {game::SoundEffect::Tick, "Tick"},
        {game::SoundEffect::Refuse, "Refuse"},
        {game::SoundEffect::Click, "Click"},
        {game::SoundEffect::Pop, "Pop"},
        {game::SoundEffect::Coin, "Coin"},
        {game::SoundEffect::LevelUp, "LevelUp"},
        {game::SoundEffect::Press, "Press"},
        {game::SoundEffect::NoMoney, "NoMoney"},
        {game::SoundEffect::Buy, "Buy"},
    };
    for (const auto& [effect, name] : numbered)
        EXPECT_EQ(effects[static_cast<size_t>(effect)].name, name);
    for (std::string_view name :
         {game::SoundEffectName::Press, game::SoundEffectName::NoMoney, game::SoundEffectName::Buy})
        EXPECT_TRUE(std::any_of(effects.begin(), effects.end(),
                                [&](const game::AudioEntry& e) { return e.name == name; }));
    // Adds up the tracks as 16-bit samples, two bytes each: a 30-second mono track takes 30 x
    // 22050 x 2 = 1,323,000 bytes. The total must stay below 10 MiB.
    long bytes = 0;
    for (const auto& t : AudioResources::MusicTracks()) {
        SCOPED_TRACE(std::string(t.name));
        auto c = AudioResources::Clip(t.file);
        EXPECT_EQ(c->frequency(), 22050);
        EXPECT_GE(c->length(), 20.0f);
        EXPECT_LE(c->length(), 40.0f);
        EXPECT_EQ(c->Sample(0, 0), 0.0f);
        EXPECT_EQ(c->Sample(c->frames() - 1, 0), 0.0f);
        // Music sits well under the effects: at least 6 dB below the quietest one.
        EXPECT_LT(Rms(*c), quietestEffect / 2.0f);
        bytes += c->frames() * c->channels() * 2;
    }
    EXPECT_LT(bytes, 10L * 1024 * 1024);
    EXPECT_EQ(cap.Count(LogLevel::Warning, ""), 0);
}

TEST_F(AudioTest, EffectIsHeardThroughTheOutput) {
    UseLoopback();
    AudioVoider* p = AudioVoider::instance();
    // Silence before the play proves that the peak measured afterwards comes from the effect.
    EXPECT_EQ(RenderPeak(0.05f), 0.0f);
    p->PlayAudio(7, true);
    EXPECT_GT(RenderPeak(0.15f), 0.1f);
}

// The order matters: the data folder is switched and the clip cache emptied before the first
// instance() call, so the player cannot receive clips loaded earlier from the shipped folder.
TEST_F(AudioTest, MissingSoundFilesWarnAndPlaySilence) {
    TempDir empty;
    engine::Resources::SetDataDir(empty.path());
    AudioResources::ClearClipCache();
    UseLoopback();
    LogCapture cap;
    AudioVoider* p = AudioVoider::instance();
    // One warning for each effect, naming the folder. The list keeps its full length, so numbers
    // and names still resolve and the plays below simply stay silent.
    EXPECT_EQ(cap.Count(LogLevel::Warning, empty.path()), static_cast<int>(p->Audio.size()));
    p->PlayAudio(7, true);
    p->PlayAudio("Buy", false);
    EXPECT_FALSE(p->audio->isPlaying());
    EXPECT_EQ(RenderPeak(0.1f), 0.0f);
}
