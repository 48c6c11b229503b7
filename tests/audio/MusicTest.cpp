// The music player's track order and timing, and the two sound buttons with their
// preferences.

#include <gtest/gtest.h>

#include <map>

#include "AudioTestFixture.h"
#include "audio/AudioVoider.h"
#include "audio/MusicBtn.h"
#include "audio/MusicManager.h"
#include "audio/VolumeBtn.h"
#include "core/PrefKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/sound/AudioClip.h"
#include "platform/sound/AudioSource.h"
#include "ui/IconImage.h"

using game::MusicManager;
using game::PrefKeys;

namespace {

// A silent clip of the given length; the name tells the tracks apart.
std::shared_ptr<const engine::AudioClip> Track(int index, float seconds) {
    return engine::AudioClip::FromInt16(
        "track" + std::to_string(index),
        std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 22050) + 1), 1, 22050);
}

class MusicTest : public AudioTest {
  protected:
    // A music player with `count` tracks of `seconds` each, started on the next frame.
    MusicManager* MakePlayer(int count, float seconds) {
        engine::Node* n = app.persistent().CreateNode("Music");
        n->AddComponent<engine::AudioSource>();
        auto* m = n->AddComponent<MusicManager>();
        for (int i = 0; i < count; ++i)
            m->Audio.push_back({"t" + std::to_string(i), Track(i, seconds)});
        return m;
    }
    // The index of the track on the channel.
    static int Playing(const MusicManager* m) {
        for (std::size_t i = 0; i < m->Audio.size(); ++i)
            if (m->audio->clip() == m->Audio[i].audio)
                return static_cast<int>(i);
        return -1;
    }
};

}  // namespace

TEST_F(MusicTest, TrackOrderFollowsTheNoRepeatRule) {
    // Tracks a frame long, so the player starts one track per frame.
    for (int count : {1, 2, 3}) {
        SCOPED_TRACE(count);
        MusicManager* m = MakePlayer(count, 0.001f);
        std::vector<int> order;
        for (int f = 0; f < 3000; ++f) {
            app.RunFrame();
            order.push_back(Playing(m));
        }
        std::map<std::pair<int, int>, int> steps;
        for (std::size_t i = 1; i < order.size(); ++i)
            ++steps[{order[i - 1], order[i]}];
        if (count == 1) {
            EXPECT_EQ(steps.size(), 1u);
            EXPECT_EQ((steps[{0, 0}]), 2999);
        } else if (count == 2) {
            EXPECT_EQ(steps.size(), 2u);  // 0 -> 1 and 1 -> 0 only: strict alternation
            EXPECT_GT((steps[{0, 1}]), 1400);
        } else {
            for (int t = 0; t < 3; ++t)
                EXPECT_EQ((steps[{t, t}]), 0);
            // From track 1: the next in the list (2) twice as often as the first (0).
            double toNext = steps[{1, 2}];
            double toFirst = steps[{1, 0}];
            EXPECT_NEAR(toNext / (toNext + toFirst), 2.0 / 3.0, 0.05);
            // From the last track the next in the list wraps round to the first.
            double wrap = steps[{2, 0}];
            double back = steps[{2, 1}];
            EXPECT_NEAR(wrap / (wrap + back), 2.0 / 3.0, 0.05);
        }
        engine::Destroy(m->node());
        app.RunFrame();
    }
}

TEST_F(MusicTest, NextTrackWaitsForTheLengthOfTheCurrentOne) {
    MusicManager* m = MakePlayer(2, 0.5f);
    app.RunFrame();  // starts: the first track is on
    int first = Playing(m);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(m->audio->isPlaying());
    EXPECT_EQ(m->numMusic, 1 - first);
    std::vector<long> changes;
    int current = first;
    for (int f = 0; f < 100; ++f) {
        app.RunFrame();
        if (Playing(m) != current) {
            current = Playing(m);
            changes.push_back(engine::Time::frameCount());
        }
    }
    // 0.5 s at 60 frames a second: a change every 30 or 31 frames.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_NEAR(static_cast<double>(changes[0]), 31.0, 1.0);
    EXPECT_NEAR(static_cast<double>(changes[1] - changes[0]), 30.0, 1.0);
    // "Music" was missing: the player stored 1 and plays at full volume.
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Music, -1.0f), 1.0f);
    EXPECT_FLOAT_EQ(m->audio->volume(), 1.0f);
}

TEST_F(MusicTest, PlayerWithoutTracksOrWithSilentTracksDoesNotSpin) {
    engine::LogCapture cap;
    MusicManager* none = MakePlayer(0, 1.0f);
    app.RunFrame();
    EXPECT_EQ(cap.Count(engine::LogLevel::Warning, "no tracks"), 1);
    EXPECT_FALSE(none->audio->isPlaying());

    MusicManager* silent = MakePlayer(2, 1.0f);
    silent->Audio[0].audio = engine::AudioClip::Silent("missing");
    silent->Audio[1].audio = engine::AudioClip::Silent("missing too");
    app.RunFrame();
    int startedAt = silent->numMusic;
    for (int f = 0; f < 30; ++f)
        app.RunFrame();
    EXPECT_EQ(silent->numMusic, startedAt);  // held a while, not one track per frame
}

TEST_F(MusicTest, MusicButtonTogglesTheStoredMusicVolume) {
    engine::Prefs::SetFloat(PrefKeys::Music, 0.5f);
    MusicManager* m = MusicManager::instance();
    engine::Node* n = app.scene()->CreateNode("MusicBtn");
    auto* image = n->AddComponent<game::IconImage>();
    auto* btn = n->AddComponent<game::MusicBtn>();
    app.RunFrame();
    ASSERT_NE(m->audio, nullptr);
    EXPECT_FLOAT_EQ(m->audio->volume(), 0.5f);
    EXPECT_TRUE(m->audio->isPlaying());
    EXPECT_EQ(image->icon, btn->onImage);

    btn->OnOffVolume();
    EXPECT_FLOAT_EQ(m->audio->volume(), 0.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Music, -1.0f), 0.0f);
    EXPECT_EQ(image->icon, btn->offImage);
    EXPECT_TRUE(m->audio->isPlaying());  // off only turns it down; the track goes on

    btn->OnOffVolume();
    EXPECT_FLOAT_EQ(m->audio->volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Music, -1.0f), 1.0f);
    EXPECT_EQ(image->icon, btn->onImage);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);  // the master is not touched
}

TEST_F(MusicTest, MasterVolumeOffSilencesTheMusicToo) {
    UseLoopback();
    engine::Prefs::SetFloat(PrefKeys::Volume, 0.0f);
    engine::Prefs::SetFloat(PrefKeys::Music, 1.0f);
    MusicManager* m = MusicManager::instance();  // brings the effect player, which owns it
    engine::Node* n = app.scene()->CreateNode("VolumeBtn");
    auto* image = n->AddComponent<game::IconImage>();
    auto* btn = n->AddComponent<game::VolumeBtn>();
    app.RunFrame();
    EXPECT_NE(engine::FindObjectOfType<game::AudioVoider>(), nullptr);
    EXPECT_EQ(image->icon, btn->offImage);
    EXPECT_TRUE(m->audio->isPlaying());
    EXPECT_FLOAT_EQ(m->audio->volume(), 1.0f);
    EXPECT_EQ(RenderPeak(0.5f), 0.0f);

    btn->OnOffVolume();
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Volume, -1.0f), 1.0f);
    EXPECT_EQ(image->icon, btn->onImage);
    RenderPeak(0.05f);
    EXPECT_GT(RenderPeak(1.0f), 0.01f);

    btn->OnOffVolume();
    EXPECT_FLOAT_EQ(engine::Prefs::GetFloat(PrefKeys::Volume, -1.0f), 0.0f);
    RenderPeak(0.05f);
    EXPECT_EQ(RenderPeak(0.5f), 0.0f);
}
