// Timed sequences: waits resume at the right step and frame, and die with their owner.

#include <gtest/gtest.h>

#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace {

using engine::Application;
using engine::Component;

// Shared by both tests, so each clears it first; entries read name@frame, such as update@2.
std::vector<std::string> g_log;

void Mark(const std::string& what) {
    g_log.push_back(what + "@" + std::to_string(engine::Time::frameCount()));
}

engine::Sequence Inner() {
    Mark("inner-start");
    co_await engine::NextFrame();
    Mark("inner-end");
}

// With 1/60 s frames this starts in frame 1, passes the first wait in frame 2 and the timed one in
// frame 8. Inner starts at once in frame 8 and ends in frame 9, where the last two marks follow as
// well.
engine::Sequence Outer() {
    Mark("outer-start");
    co_await engine::NextFrame();
    Mark("after-next");
    co_await engine::Seconds(0.1f);  // six frames of 1/60 s
    Mark("after-seconds");
    co_await Inner();
    Mark("after-inner");
    co_await engine::EndOfFrame();
    Mark("end-of-frame");
}

class Runner : public Component {
  public:
    void Start() override { StartSequence(Outer()); }
    void Update() override { Mark("update"); }
    void OnGui() override { Mark("gui"); }
};

TEST(SequenceTest, WaitsResumeInFrameOrder) {
    g_log.clear();
    Application app;
    Application::RegisterScene("Seq",
                               [](engine::Scene& s) { s.CreateNode("r")->AddComponent<Runner>(); });
    app.LoadSceneNow("Seq");
    for (int i = 0; i < 10; ++i)
        app.RunFrame();
    // Gives the index of the first matching entry, or the log's size when there is none, so
    // comparing an index with the size tests that the entry exists.
    auto at = [&](const std::string& s) {
        return std::find(g_log.begin(), g_log.end(), s) - g_log.begin();
    };
    EXPECT_LT(at("outer-start@1"), at("update@1"));
    EXPECT_LT(at("update@2"), at("after-next@2"));  // resumes after the per-frame steps
    // 0.1 s after frame 2 is frame 8.
    EXPECT_LT(at("after-seconds@8"), static_cast<long>(g_log.size()));
    EXPECT_LT(at("inner-start@8"), at("inner-end@9"));
    EXPECT_LT(at("inner-end@9"), at("after-inner@9"));
    EXPECT_LT(at("gui@9"), at("end-of-frame@9"));  // after the overlay pass
}

TEST(SequenceTest, StopsWhenOwnerIsDestroyed) {
    g_log.clear();
    Application app;
    Application::RegisterScene("Seq2",
                               [](engine::Scene& s) { s.CreateNode("r")->AddComponent<Runner>(); });
    app.LoadSceneNow("Seq2");
    app.RunFrame();
    EXPECT_EQ(app.scene()->sequenceCount(), 1);
    // After one frame Outer is still waiting in its first NextFrame, so a sequence that outlived
    // its node would log after-next@2 in the next frame.
    engine::Destroy(app.scene()->FindNode("r"));
    for (int i = 0; i < 10; ++i)
        app.RunFrame();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "after-next@2"), 0);
    EXPECT_EQ(app.scene()->sequenceCount(), 0);
}

}  // namespace
