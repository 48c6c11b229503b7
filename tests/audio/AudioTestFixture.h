#pragma once
// Shared set-up of the audio tests: a running application with empty preferences, full master
// volume, a seeded random, the audio templates registered and the silent output (tests that
// listen switch to the loopback device).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "audio/AudioResources.h"
#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/Prefs.h"

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Random::SetSeed(20240611);
        game::RegisterAudioResources();
        engine::Application::RegisterScene("AudioA", [](engine::Scene&) {});
        engine::Application::RegisterScene("AudioB", [](engine::Scene&) {});
        app.LoadSceneNow("AudioA");
    }

    void UseLoopback() {
        engine::SoundOptions o;
        o.loopbackFrequency = 22050;
        ASSERT_EQ(engine::SoundSystem::Init(engine::SoundMode::Loopback, o),
                  engine::SoundMode::Loopback);
    }
    // Peak of the next `seconds` of loopback output.
    static float RenderPeak(float seconds) {
        std::vector<float> out;
        EXPECT_TRUE(engine::SoundSystem::Render(out, static_cast<int>(seconds * 22050)));
        float p = 0.0f;
        for (float v : out)
            p = std::max(p, std::fabs(v));
        return p;
    }

    engine::Application app;
};
