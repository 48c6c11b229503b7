// The frame contract: a probe component records every step the engine calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/ScriptedInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Time.h"

namespace {

using engine::Application;
using engine::Component;
using engine::Node;
using engine::Scene;

// Shared by all probes, so the order of entries is the order of calls across nodes.
std::vector<std::string> g_calls;

// Logs each engine step with its tag and the frame number, and lets a test act from inside Update
// through onUpdate.
class Probe : public Component {
  public:
    explicit Probe(std::string tag) : tag_(std::move(tag)) {}
    void Load() override { Log("Load"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    // Logs before the callback, so entries made by the callback come after the Update that caused
    // them.
    void Update() override {
        Log("Update");
        if (onUpdate)
            onUpdate(*this);
    }
    void OnGui() override { Log("OnGui"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

    std::function<void(Probe&)> onUpdate;

  private:
    // Gives entries such as "a.Update@1". Steps that run before the first frame carry @0.
    void Log(const char* what) {
        g_calls.push_back(tag_ + "." + what + "@" + std::to_string(engine::Time::frameCount()));
    }
    std::string tag_;
};

class FrameContractTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_calls.clear();
        Application::RegisterScene("ProbeScene", [](Scene& s) {
            s.CreateNode("a")->AddComponent<Probe>("a");
            s.CreateNode("b")->AddComponent<Probe>("b");
        });
        Application::RegisterScene("Other",
                                   [](Scene& s) { s.CreateNode("c")->AddComponent<Probe>("c"); });
    }
    Application app;
};

// Drops each entry that contains the text anywhere, tag included: "c." removes all steps of probe
// c.
std::vector<std::string> Without(const std::vector<std::string>& calls, const std::string& part) {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.find(part) == std::string::npos)
            out.push_back(c);
    return out;
}

TEST_F(FrameContractTest, LoadsBeforeStartsThenFrameOrder) {
    // With this step a frame of the default clock holds exactly one FixedUpdate, so the full list
    // of calls can be written down.
    engine::TimeControl::SetFixedDeltaTime(1.0f / 60.0f);
    ASSERT_TRUE(app.LoadSceneNow("ProbeScene"));
    app.RunFrame();
    // Load and OnEnable run node by node, a completely before b. From Start on, each step runs for
    // all nodes before the next step begins.
    std::vector<std::string> expected = {"a.Load@0",        "a.OnEnable@0",    "b.Load@0",
                                         "b.OnEnable@0",    "a.Start@1",       "b.Start@1",
                                         "a.FixedUpdate@1", "b.FixedUpdate@1", "a.Update@1",
                                         "b.Update@1",      "a.OnGui@1",       "b.OnGui@1"};
    EXPECT_EQ(g_calls, expected);
    // The fixed step is shared by all applications, and the next test counts on 0.02 s.
    engine::TimeControl::SetFixedDeltaTime(0.02f);
}

TEST_F(FrameContractTest, FixedStepsFollowAccumulatedTime) {
    // In the second case the first 0.05 s frame gives 2 steps and carries 0.01 s over; the next
    // has 0.06 s and gives 3, so 5 in all. Dropping the remainder would give 4. The clamped stall
    // gives 0.333 / 0.02, rounded down to 16.
    struct Case {
        float dt;
        int frames;
        int expectedFixed;
    };
    // 0.02 s fixed step: 1/60 s frames give 5 steps in 6 frames; a 1 s stall is clamped to 1/3 s.
    for (Case c : {Case{1.0f / 60.0f, 6, 5}, Case{0.05f, 2, 5}, Case{1.0f, 1, 16}}) {
        g_calls.clear();
        Application local;
        local.SetClock(std::make_unique<engine::FixedClock>(c.dt));
        local.LoadSceneNow("Other");
        for (int i = 0; i < c.frames; ++i)
            local.RunFrame();
        int fixed = 0;
        for (auto& s : g_calls)
            fixed += s.find("FixedUpdate") != std::string::npos;
        EXPECT_EQ(fixed, c.expectedFixed) << "dt " << c.dt;
    }
}

TEST_F(FrameContractTest, NodeMadeDuringFrameStartsNextFrame) {
    app.LoadSceneNow("Other");
    bool made = false;
    app.scene()->FindObjectOfType<Probe>()->onUpdate = [&](Probe& p) {
        // The callback runs in both frames; without the flag the second would make another node.
        if (made)
            return;
        made = true;
        p.scene()->CreateNode("late")->AddComponent<Probe>("late");
    };
    app.RunFrame();
    app.RunFrame();
    auto calls = Without(g_calls, "OnGui");
    // The new component loads in the frame that made it, but its Start waits for frame 2 and no
    // Update may come before that.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "late.Load@1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "late.Start@2"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "late.Update@1"), calls.end());
}

TEST_F(FrameContractTest, DestroyIsDeferredAndRefsReadEmpty) {
    app.LoadSceneNow("ProbeScene");
    Probe* a = app.scene()->FindObjectOfType<Probe>();
    engine::Ref<Probe> ref(a);
    // The callback is a member of the very component it destroys and goes on running after
    // Destroy. Deleting the component at once would pull the function away beneath it.
    a->onUpdate = [](Probe& p) {
        engine::Destroy(p.node());
        g_calls.push_back("destroyed");
    };
    app.RunFrame();
    EXPECT_FALSE(ref);
    // b still updates in the same frame; a's destroy steps run at the end of the frame.
    auto calls = Without(Without(g_calls, "Load"), "OnEnable");
    // Gives the index of an entry, or the size of the list when it is absent.
    auto pos = [&](const std::string& s) {
        return std::find(calls.begin(), calls.end(), s) - calls.begin();
    };
    EXPECT_LT(pos("destroyed"), pos("b.Update@1"));
    EXPECT_LT(pos("b.OnGui@1"), pos("a.OnDestroy@1"));
    // An index equal to the size means absent: once destroyed in Update, a gets no OnGui in that
    // frame.
    EXPECT_EQ(pos("a.OnGui@1"), static_cast<long>(calls.size()));
}

// An interface that a component implements: a reference through it finds the component by
// type and reads empty once the component is destroyed.
class Counter {
  public:
    virtual ~Counter() = default;
    virtual int Count() const = 0;
};

// Counter is a second base and no Component itself, so both the search and the reference have to
// find their way from the interface to the scene object.
class CountingProbe : public Probe, public Counter {
  public:
    CountingProbe() : Probe("counting") {}
    int Count() const override { return 3; }
};

TEST_F(FrameContractTest, RefsThroughAnInterfaceReadEmptyWithTheirObject) {
    Application::RegisterScene("Counting", [](Scene& s) {
        s.CreateNode("plain")->AddComponent<Probe>("plain");
        s.CreateNode("counting")->AddComponent<CountingProbe>();
    });
    app.LoadSceneNow("Counting");
    // The plain probe comes first in the scene but does not implement Counter, so the search must
    // pass over it.
    engine::Ref<Counter> ref(app.scene()->FindObjectOfType<Counter>());
    ASSERT_TRUE(ref);
    EXPECT_EQ(ref->Count(), 3);
    // No frame runs between this and the check: the reference reads empty right after Destroy,
    // although the object's own destroy steps are deferred.
    engine::Destroy(app.scene()->FindNode("counting"));
    EXPECT_FALSE(ref);

    struct Loose : Counter {
        int Count() const override { return 1; }
    } loose;
    EXPECT_FALSE(engine::Ref<Counter>(&loose));  // not a scene object: nothing to follow
}

TEST_F(FrameContractTest, SceneLoadAtEndOfFrameClosesOldScene) {
    app.LoadSceneNow("ProbeScene");
    Node* keep = app.scene()->FindNode("b");
    app.DontDestroyOnLoad(keep);
    // The first probe found is a. It asks for the load in the middle of its Update, so its own
    // scene must stay alive until the frame is over.
    app.scene()->FindObjectOfType<Probe>()->onUpdate = [&](Probe&) { app.LoadScene("Other"); };
    app.RunFrame();
    EXPECT_EQ(app.sceneName(), "Other");
    auto calls = Without(g_calls, "OnGui");
    // All within frame 1: a is closed with its scene, b was kept and is not, and c of the new
    // scene is already loaded. Its Start follows in frame 2.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "a.OnDestroy@1"), calls.end());
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "b.OnDestroy@1"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "c.Load@1"), calls.end());
    g_calls.clear();
    app.RunFrame();
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "b.Update@2"), g_calls.end());
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "c.Start@2"), g_calls.end());
}

// The pace a scene asks for lasts until the next scene load, which starts at the full pace.
TEST_F(FrameContractTest, FramePaceLastsUntilTheNextSceneLoad) {
    EXPECT_EQ(app.framePace(), engine::FramePace::Full);
    // Set without naming an application, yet app reports it after the frame.
    Application::SetFramePace(engine::FramePace::Idle);
    app.RunFrame();
    EXPECT_EQ(app.framePace(), engine::FramePace::Idle);
    app.LoadScene("Other");
    // LoadScene only asks for the change; it is carried out during this frame, and the pace goes
    // back with it.
    app.RunFrame();
    EXPECT_EQ(app.framePace(), engine::FramePace::Full);
}

TEST_F(FrameContractTest, PauseAndQuitReachSurvivingObjects) {
    app.LoadSceneNow("ProbeScene");
    // Leaves a among the surviving objects and b in the scene, so each notification has to reach
    // both groups.
    app.DontDestroyOnLoad(app.scene()->FindNode("a"));
    engine::ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("2 pause\n3 resume\n4 quit\n", &error)) << error;
    app.SetInputSource(&script);
    // The quit arrives in frame 4, which is logged as @4, but Run returns 3: the frame that quits
    // is not counted as run.
    EXPECT_EQ(app.Run(100), 3);
    auto count = [&](const std::string& s) {
        return std::count(g_calls.begin(), g_calls.end(), s);
    };
    EXPECT_EQ(count("a.Pause@2") + count("b.Pause@2"), 2);
    EXPECT_EQ(count("a.Resume@3") + count("b.Resume@3"), 2);
    EXPECT_EQ(count("a.Quit@4") + count("b.Quit@4"), 2);
}

TEST_F(FrameContractTest, InactiveNodeLoadsWhenActivated) {
    app.LoadSceneNow("Other");
    Node* n = app.scene()->CreateNode("hidden");
    // Made inactive before the probe is added, so that not even Load may run yet.
    n->SetActive(false);
    n->AddComponent<Probe>("h");
    app.RunFrame();
    EXPECT_TRUE(Without(g_calls, "c.").empty());
    // Takes effect between frames: Load and OnEnable run at once and still carry frame 1, while
    // Start waits for frame 2. Switching off below calls OnDisable just as directly.
    n->SetActive(true);
    app.RunFrame();
    n->SetActive(false);
    // Fixed steps are left out because their number depends on the accumulated time, not on the
    // node's state.
    auto calls = Without(Without(Without(g_calls, "c."), "OnGui"), "Fixed");
    std::vector<std::string> expected = {"h.Load@1", "h.OnEnable@1", "h.Start@2", "h.Update@2",
                                         "h.OnDisable@2"};
    EXPECT_EQ(calls, expected);
}

}  // namespace

namespace {

// A component that sends its own node to the surviving objects from a given step.
class Mover : public engine::Component {
  public:
    explicit Mover(bool inLoad) : inLoad_(inLoad) {}
    void Load() override {
        // Takes the node out of the scene while the engine is still going through that scene's
        // objects.
        if (inLoad_)
            engine::DontDestroyOnLoad(node());
    }
    void Start() override {
        ++starts;
        if (!inLoad_)
            engine::DontDestroyOnLoad(node());
    }
    void Update() override { ++updates; }
    int starts = 0, updates = 0;

  private:
    bool inLoad_;
};

TEST(SurvivingObjects, MovingDuringLoadOrStartSkipsNobody) {
    for (bool inLoad : {true, false}) {
        g_calls.clear();
        Application app;
        // inLoad is captured by value because the registered function is kept beyond this pass of
        // the loop; a reference to the loop variable would dangle.
        Application::RegisterScene("Movers", [inLoad](Scene& s) {
            s.CreateNode("p1")->AddComponent<Probe>("p1");
            s.CreateNode("m")->AddComponent<Mover>(inLoad);
            s.CreateNode("p2")->AddComponent<Probe>("p2");
            s.CreateNode("p3")->AddComponent<Probe>("p3");
        });
        app.LoadSceneNow("Movers");
        app.RunFrame();
        app.RunFrame();
        // Searched among the surviving objects, not in the scene, which proves that the move took
        // place.
        auto* mover = app.persistent().FindObjectOfType<Mover>();
        ASSERT_NE(mover, nullptr);
        EXPECT_EQ(mover->starts, 1);
        // Two frames, two updates: the move neither costs the mover a turn nor gives it a second
        // one.
        EXPECT_EQ(mover->updates, 2);
        for (const char* tag : {"p1", "p2", "p3"}) {
            // p2 stands right behind the mover and is the one missed if the list closes up during
            // the walk. Counting exactly one also catches a probe that is called twice.
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string(tag) + ".Load@0"), 1)
                << tag << (inLoad ? " (move in Load)" : " (move in Start)");
            EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), std::string(tag) + ".Update@2"), 1)
                << tag;
        }
        // Four nodes were made with one component each; the mover has left, so three remain.
        EXPECT_EQ(app.scene()->componentCount(), 3);
    }
}

}  // namespace
