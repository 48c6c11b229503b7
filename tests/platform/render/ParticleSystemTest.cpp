// The particle emitter: bursts, steady emission over its duration, lifetimes, the cap, looping.

#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Application.h"
#include "platform/engine/Random.h"
#include "platform/render/ParticleSystem.h"

namespace engine {
namespace {

ParticleSystem* g_ps = nullptr;

// A scene with one emitter configured by `setup`, run at 0.1 s frames.
std::unique_ptr<Application> EmitterScene(const std::function<void(ParticleSystem&)>& setup) {
    Random::SetSeed(3);
    auto app = std::make_unique<Application>();
    app->SetClock(std::make_unique<FixedClock>(0.1f));
    Application::RegisterScene("Particles", [setup](Scene& s) {
        Node* n = s.CreateNode("Emitter");
        n->SetLocalPosition({1.0f, 2.0f, 3.0f});
        g_ps = n->AddComponent<ParticleSystem>();
        setup(*g_ps);
    });
    app->LoadSceneNow("Particles");
    return app;
}

TEST(ParticleSystemTest, EmitsForItsDurationThenStopsWhenTheLastParticleDies) {
    auto app = EmitterScene([](ParticleSystem& ps) {
        ps.burst = 4;
        ps.rate = 10.0f;  // one per 0.1 s frame
        ps.duration = 0.5f;
        ps.lifetime = 0.35f;
        ps.gravity = glm::vec3(0.0f);
        ps.spreadDegrees = 0.0f;
        ps.speed = 1.0f;
    });
    app->RunFrame();  // start: the burst, then the first 0.1 s
    EXPECT_TRUE(g_ps->isEmitting());
    EXPECT_EQ(g_ps->particles().size(), 5u);
    // Straight up from the node at 1 unit per second.
    EXPECT_NEAR(g_ps->particles()[0].position.y, 2.1f, 1e-5f);
    EXPECT_NEAR(g_ps->particles()[0].position.x, 1.0f, 1e-5f);
    std::vector<ParticleInstance> drawn;
    g_ps->Collect(drawn);
    EXPECT_EQ(drawn.size(), 5u);
    for (int i = 0; i < 4; ++i)
        app->RunFrame();
    EXPECT_FALSE(g_ps->isEmitting());  // 0.5 s of emission are over
    EXPECT_TRUE(g_ps->isPlaying());    // particles still alive
    EXPECT_FALSE(g_ps->isStopped());
    for (int i = 0; i < 4; ++i)
        app->RunFrame();
    EXPECT_TRUE(g_ps->isStopped());
    EXPECT_TRUE(g_ps->particles().empty());
}

TEST(ParticleSystemTest, LoopingKeepsPlayingWithinTheCapAndStopEndsIt) {
    auto app = EmitterScene([](ParticleSystem& ps) {
        ps.loop = true;
        ps.duration = 0.2f;
        ps.burst = 50;
        ps.rate = 0.0f;
        ps.lifetime = 10.0f;
        ps.maxParticles = 120;
    });
    for (int i = 0; i < 30; ++i)
        app->RunFrame();
    EXPECT_TRUE(g_ps->isEmitting());
    EXPECT_EQ(g_ps->particles().size(), 120u);
    g_ps->Stop();
    g_ps->Clear();
    app->RunFrame();
    EXPECT_TRUE(g_ps->isStopped());
}

}  // namespace
}  // namespace engine
