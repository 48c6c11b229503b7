// Clearing full layers (also with gaps between them), score, money, time bonus, floating texts,
// debris, and the level clock.

#include "CoreFixture.h"
#include "core/BlockDeleteAtTime.h"
#include "core/EventManager.h"
#include "core/FloatingText.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace game::test {
namespace {

// These tests check what clearing full layers does to the grid, the pay, the clock, the sounds and
// the texts, and how the clock runs out. Most of them fill layers through the fixture and call
// CheckClear directly, with no piece landing. Grid, score, money and time are read right after the
// call. The time bonus text and the debris need frames to pass first.
class Clearing : public CoreTest {
  protected:
    // Looks only at direct children of the session's node, in child order, so a comparison checks
    // the order of the texts as well as their wording.
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (engine::Node* n : session->node()->children())
            if (auto* t = n->GetComponent<FloatingText>())
                out.push_back(t->text);
        return out;
    }
    // Call it after Open, because listening needs the bus of the loaded scene. Whatever the name,
    // calls add to the one counter.
    int CountEvent(const char* name) {
        EventManager::StartListening(
            name, EventListener::Make(static_cast<const void*>(this), name,
                                      [this](engine::Object*, const EventArgs&) { ++events; }));
        return 0;
    }
    int events = 0;
};

TEST_F(Clearing, FullLayersWithAPartialOneBetweenAreClearedInOneCall) {
    Open();  // 4 x 12 x 4
    CountEvent(EventConstants::LayerFill);
    FillLayer(0);
    // Layer 1 holds 15 cubes, with its gap at (0, 0).
    FillLayer(1, {{0, 0}});
    FillLayer(2);
    engine::Node* top = Fill(1, 3, 1);
    engine::Node* partial = plane->Matr.Get(2, 1, 2);
    const float time = plane->timeToEnd;
    // Leaves only the sounds that CheckClear itself requests.
    sounds.clear();

    plane->CheckClear();

    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Deleted layer 2"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Deleted layer 0"), 1);
    // The partial layer drops one cell, the cube above the upper full layer two.
    EXPECT_EQ(plane->Matr.Get(2, 0, 2), partial);
    EXPECT_FLOAT_EQ(partial->position().y, 0.0f);
    EXPECT_EQ(plane->Matr.Get(1, 1, 1), top);
    EXPECT_FLOAT_EQ(top->position().y, 1.0f);
    // The 15 cubes of the partial layer plus the one on top.
    EXPECT_EQ(plane->Matr.Count(), 16);
    // The gap moves down together with its layer.
    EXPECT_FALSE(plane->Matr.Occupied(0, 0, 0));

    EXPECT_FLOAT_EQ(session->score, 64.0f);  // 2² × 16
    EXPECT_FLOAT_EQ(session->money, 21.0f);  // trunc(4 / 3 × 16)
    EXPECT_FLOAT_EQ(plane->timeToEnd, time + 25.0f);
    EXPECT_EQ(plane->filledLayer, 2);
    // The event is raised once per call, not once per layer.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(sounds, (std::vector<int>{2, 2, 0}));  // a clear per layer, then the X2 text's sound
    EXPECT_EQ(Texts(), (std::vector<std::string>{"X2"}));
    Frames(17);  // 0.283 s
    EXPECT_EQ(Texts().size(), 1u);
    Frames(2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"X2", "+25s"}));
}

TEST_F(Clearing, PaymentAndTimeByWellSizeBonusAndLayerCount) {
    struct Case {
        glm::ivec3 size;
        float layerBonus;
        int layers;
        // The rows fit these rules: score is layers² × X × Z, money is a third of that, cut to a
        // whole number, and seconds are the bonus × (1.5 × layers - 0.5). For one 5 x 5 layer that
        // gives 25, trunc(8.33) = 8 and 10 s; for two layers at 7.5, 7.5 × 2.5 = 18.75 s.
        float score, money, seconds;
        std::vector<std::string> texts;  // right after the clear, then after 0.3 s
    } cases[] = {
        {{5, 10, 5}, 10.0f, 1, 25.0f, 8.0f, 10.0f, {"+10s"}},
        {{4, 12, 4}, 10.0f, 3, 144.0f, 48.0f, 40.0f, {"X3", "+40s"}},
        {{4, 12, 4}, 7.5f, 2, 64.0f, 21.0f, 18.75f, {"X2", "+18.75s"}},
        {{4, 12, 4}, 10.0f, 4, 256.0f, 85.0f, 55.0f, {"X4", "+55s"}},
    };
    for (const Case& c : cases) {
        // The scene builder reads these static settings while loading, so they must be set before
        // Open. Reopening for each row also gives a fresh session, which the checks of total score
        // and money rely on.
        level.fieldSize = c.size;
        level.layerTimeBonus = c.layerBonus;
        Open();
        for (int j = 0; j < c.layers; ++j)
            FillLayer(j);
        const float time = plane->timeToEnd;
        plane->CheckClear();
        EXPECT_FLOAT_EQ(session->score, c.score);
        EXPECT_FLOAT_EQ(session->money, c.money);
        EXPECT_FLOAT_EQ(plane->timeToEnd - time, c.seconds);
        // 19 frames are 0.317 s, just past the 0.3 s delay of the time text. A single layer shows
        // no "X" text.
        Frames(19);
        EXPECT_EQ(Texts(), c.texts);
    }
}

TEST(TimeBonus, TextsAreTheShortestDecimalForm) {
    struct Case {
        float seconds;
        const char* text;
    } cases[] = {
        {10.0f, "+10s"}, {25.0f, "+25s"}, {7.5f, "+7.5s"}, {18.75f, "+18.75s"}, {0.0f, "+0s"}};
    for (const Case& c : cases)
        EXPECT_EQ(PlaneController::TimeBonusText(c.seconds), c.text);
}

TEST_F(Clearing, ClearedCubesBecomeDebrisThatDissolvesAndIsGoneAfterSixSeconds) {
    Open();
    FillLayer(0);
    // Taken before the clear, because the grid gives up these cells. A Ref tests false once its
    // node is destroyed, which the last loop relies on.
    std::vector<engine::Ref<engine::Node>> cubes;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            cubes.emplace_back(plane->Matr.Get(i, 0, k));
    plane->CheckClear();
    Frames(1);
    for (auto& c : cubes) {
        ASSERT_TRUE(c);
        EXPECT_NE(c->GetComponent<engine::RigidBody>(), nullptr);
        auto& m = c->GetComponent<engine::MeshRenderer>()->material();
        EXPECT_FLOAT_EQ(m.GetFloat("_PlayingForward"), 1.0f);
        EXPECT_TRUE(m.HasFloat("_AppearFXTime"));
    }
    Frames(20);
    // Blown outward from near the well's axis.
    float outward = 0.0f;
    for (auto& c : cubes)
        outward += glm::length(glm::vec2(c->position().x - 2.0f, c->position().z - 2.0f));
    // At rest the 16 cube centres lie on average about 1.5 from the axis at (2, 2), so a mean
    // above 2 shows that they have moved outward.
    EXPECT_GT(outward / cubes.size(), 2.0f);
    Frames(6 * 60);
    for (auto& c : cubes)
        EXPECT_FALSE(c);
}

TEST_F(Clearing, TheClockEndsTheGameInTheFrameItReachesZero) {
    Open();
    // One step of 0.02 s is longer than the 0.01 s left, so a single frame takes the clock from
    // above zero to about -0.01.
    app.SetClock(std::make_unique<engine::FixedClock>(0.02f));
    session->SetPause(false);
    plane->timeToEnd = 0.01f;
    app.RunFrame();
    EXPECT_TRUE(session->isGameOver());
    EXPECT_TRUE(session->Pause());
    EXPECT_LT(plane->timeToEnd, 0.0f);
    EXPECT_FLOAT_EQ(session->shownTime, plane->timeToEnd);  // the session shows it as 00:00
    const float stopped = plane->timeToEnd;
    // The ended game is paused, so further frames must not push the clock lower.
    Frames(5);
    EXPECT_FLOAT_EQ(plane->timeToEnd, stopped);
}

TEST_F(Clearing, TheClockStandsWhilePaused) {
    Open();
    Frames(30);
    EXPECT_FLOAT_EQ(plane->timeToEnd, 120.0f);
    session->SetPause(false);
    // 60 frames make one second, and only unpaused frames count: the 30 before left the clock at
    // 120.
    Frames(60);
    EXPECT_NEAR(plane->timeToEnd, 119.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
