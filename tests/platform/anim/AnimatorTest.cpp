// The animator's state machine, clip events, tracks and update modes.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;
using engine::AnimCondition;
using engine::AnimProperty;
using engine::Node;

// A clip is handed out as a shared_ptr, so one can back several states, and one controller several
// animators. Without the last argument it plays once and stays at its end.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float duration, bool loop = false) {
    return std::make_shared<AnimationClip>(name, duration, loop);
}

// Animators are stepped by hand: the scene is built but no frame runs.
class AnimatorTest : public ::testing::Test {
  protected:
    // The scene is loaded only on the first call of a test; later calls add their nodes to that
    // same scene.
    Node* MakeNode(const std::string& name) {
        engine::Application::RegisterScene("AnimTest", [](engine::Scene&) {});
        if (!app.scene())
            app.LoadSceneNow("AnimTest");
        return app.scene()->CreateNode(name);
    }
    // gtest builds a new fixture for each test, so no scene or node carries over from one test to
    // the next.
    engine::Application app;
};

TEST_F(AnimatorTest, TransitionsFollowBoolsAndUseTriggersUpOnce) {
    auto c = std::make_shared<AnimatorController>("Door");
    c->AddBool("Open").AddTrigger("Kick");
    c->AddState("Closed", Clip("ClosedClip", 1));
    c->AddState("Opened", Clip("OpenedClip", 1));
    c->AddState("Kicked", Clip("KickedClip", 0.5f));
    c->AddTransition("Closed", "Opened", {AnimCondition::If("Open")});
    c->AddTransition("Opened", "Closed", {AnimCondition::IfNot("Open")});
    // A kick is taken from whichever state is current, here from "Opened", which has no transition
    // of its own to "Kicked".
    c->AddAnyStateTransition("Kicked", {AnimCondition::If("Kick")});
    c->AddTransition("Kicked", "Closed");  // no conditions: leaves when the clip ends
    Animator* a = MakeNode("Door")->AddComponent<Animator>(c);

    // The first state added is the starting one, and it is current before any step.
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->SetBool("Open", true);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Opened");

    a->SetTrigger("Kick");
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Kicked");
    a->Step(0.3f);
    EXPECT_EQ(a->currentStateName(), "Kicked");  // exit time not reached (0.4 of 0.5 s)
    // This step takes the clip to 0.6 of 0.5 s, but the state is left only in the next one. Had it
    // been left here, the following step would already have gone on to "Opened", since "Open" is
    // still true.
    a->Step(0.2f);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Closed");
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Opened");  // "Open" still holds; "Kick" was used up

    a->SetTrigger("Kick");
    // The withdrawn trigger must not count: the step below follows the change of "Open" to
    // "Closed" and does not enter "Kicked".
    a->ResetTrigger("Kick");
    a->SetBool("Open", false);
    a->Step(0.1f);
    EXPECT_EQ(a->currentStateName(), "Closed");

    engine::LogCapture log;
    a->SetBool("Missing", true);
    a->SetInteger("Open", 3);  // wrong type: ignored
    // The repeated name checks that an unknown parameter is warned about once, not at each call.
    a->SetBool("Missing", true);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no parameter \"Missing\""), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "another type"), 1);
    EXPECT_FALSE(a->GetBool("Open"));
}

TEST_F(AnimatorTest, EventsFireOnceAtTheirTimeAndOnEveryLoop) {
    auto once = Clip("Once", 1.0f);
    once->Event(0.0f, "start").Event(0.5f, "mid").Event(1.0f, "end");
    auto loop = Clip("Loop", 0.4f, true);
    loop->Event(0.1f, "beat");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Once", once);
    c->AddState("Loop", loop);

    std::vector<std::string> fired;
    Animator* a = MakeNode("A")->AddComponent<Animator>(c);
    // The name is captured by value because e changes with each pass, while all listeners share
    // the one list.
    for (const char* e : {"start", "mid", "end", "beat"})
        a->AddEventListener(e, [&fired, e] { fired.push_back(e); });

    std::vector<std::vector<std::string>> perStep;
    for (int i = 0; i < 6; ++i) {
        fired.clear();
        a->Step(0.25f);
        perStep.push_back(fired);
    }
    using V = std::vector<std::string>;
    // A step covers the time after its start up to and including its end, and the first step also
    // takes in time 0. With steps of 0.25, "mid" falls in the second (0.25 to 0.5) and "end" in
    // the fourth; the finished clip then fires nothing more.
    EXPECT_EQ(perStep, (std::vector<V>{{"start"}, {"mid"}, {}, {"end"}, {}, {}}));

    fired.clear();
    a->Play("Loop");
    a->Step(1.0f);  // one long frame crosses 0.1, 0.5 and 0.9
    EXPECT_EQ(fired, (V{"beat", "beat", "beat"}));
    fired.clear();
    a->Step(0.25f);  // up to 1.25: the next beat is at 1.3
    a->Step(0.1f);
    EXPECT_EQ(fired, (V{"beat"}));
}

TEST_F(AnimatorTest, EventListenersMayDestroyTheNodeOrSwitchTheState) {
    auto clip = Clip("C", 1.0f);
    clip->Event(0.1f, "first").Event(0.2f, "second");
    auto c = std::make_shared<AnimatorController>();
    c->AddState("C", clip);
    c->AddState("Other", Clip("O", 1.0f));

    int second = 0;
    Node* n = MakeNode("Gone");
    Animator* a = n->AddComponent<Animator>(c);
    // The step of 0.5 crosses both events, so the node goes away while "second" is still due. The
    // node is read again after the step: it must report itself dead, not be gone from memory.
    a->AddEventListener("first", [n] { engine::Destroy(n); });
    a->AddEventListener("second", [&] { ++second; });
    a->Step(0.5f);
    EXPECT_EQ(second, 0);
    EXPECT_FALSE(n->IsAlive());

    Animator* b = MakeNode("Switch")->AddComponent<Animator>(c);
    // Switching inside a listener drops what the old clip still had to fire in that step, so the
    // shared counter stays 0.
    b->AddEventListener("first", [b] { b->Play("Other"); });
    b->AddEventListener("second", [&] { ++second; });
    b->Step(0.5f);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(b->IsPlaying("Other"));

    // Nobody listening: one warning, not one per frame.
    engine::LogCapture log;
    // Listeners belong to one animator, not to the clip: those added to the earlier two do not
    // count here.
    Animator* d = MakeNode("Deaf")->AddComponent<Animator>(c);
    d->Step(0.15f);
    // The explicit start time rewinds the state, so the next step crosses 0.1 a second time.
    // Without it the clip would go on from 0.15 and never meet "first" again.
    d->Play("C", 0.0f);
    d->Step(0.15f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "event \"first\""), 1);
}

TEST_F(AnimatorTest, PlayByNameAndWhatIsPlaying) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Idle");
    c->AddState("Shining", Clip("ShineClip", 2.0f));
    Animator* a = MakeNode("Logo")->AddComponent<Animator>(c);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(a->normalizedTime(), 1.0f);  // a state without a clip is always done

    a->Play("Shining");
    a->Step(1.0f);
    // IsPlaying accepts the state's name as well as its clip's name.
    EXPECT_TRUE(a->IsPlaying("Shining"));
    EXPECT_TRUE(a->IsPlaying("ShineClip"));
    EXPECT_FALSE(a->IsPlaying("Idle"));
    EXPECT_EQ(a->currentClipName(), "ShineClip");
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    a->Play("Shining");  // asked again every frame: keeps going
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
    a->Play("Shining", 0.0f);
    EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);

    engine::LogCapture log;
    a->Play("Nope");
    // An unknown name leaves the current state running.
    EXPECT_TRUE(a->IsPlaying("Shining"));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no state \"Nope\""), 1);
}

TEST_F(AnimatorTest, TracksContinueFromCurrentValuesAndLeaveFinishedPosesToCode) {
    Node* n = MakeNode("Panel");
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {100, 0};
    auto* img = n->AddComponent<engine::Image>();
    img->SetAlpha(0.5f);

    auto fade = Clip("Fade", 1.0f);
    auto& alpha = fade->Track("", AnimProperty::Alpha);
    // The value found at the start stands in for the first key: halfway gives 0.5 + 0.5 * (1 -
    // 0.5) = 0.75, where the keys alone would give 0.5.
    alpha.fromCurrent = true;
    alpha.Key(0, 0.0f).Key(1, 1.0f);
    auto& slide = fade->Track("", AnimProperty::AnchoredPosition);
    slide.relative = true;
    slide.Key(0, glm::vec4(0, -100, 0, 0)).Key(1, glm::vec4(0));
    // Copied only after both tracks are filled, so the two clips differ in nothing but name and
    // holdPose.
    auto held = std::make_shared<AnimationClip>(*fade);
    held->name = "Held";
    held->holdPose = true;
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Fade", fade);
    c->AddState("Held", held);
    Animator* a = n->AddComponent<Animator>(c);

    a->Step(0.5f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.75f);  // halfway from the 0.5 it found to 1
    // A relative slide moves the node from its laid-out place, which stays as it was.
    EXPECT_EQ(rt->slide, glm::vec2(0, -50));
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(100, 0));
    // At 1.1 s the clip is past its end; this step still writes the final pose, and later ones
    // leave it alone.
    a->Step(0.6f);
    EXPECT_FLOAT_EQ(img->alpha(), 1.0f);
    EXPECT_EQ(rt->slide, glm::vec2(0));
    img->SetAlpha(0.2f);  // code changes a finished clip's property: it stays
    a->Step(0.1f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.2f);

    a->Play("Held");
    a->Step(2.0f);
    img->SetAlpha(0.2f);
    a->Step(0.1f);
    EXPECT_FLOAT_EQ(img->alpha(), 1.0f);  // holdPose keeps writing

    // Only while visible: with nothing visible the clock stands still.
    a->SetUpdateMode(engine::AnimatorUpdateMode::OnlyWhileVisible);
    // Alpha 0 hides the only image, so the step below neither moves the clock nor writes the fade.
    img->SetAlpha(0.0f);
    a->Play("Fade", 0.0f);
    a->Step(0.5f);
    EXPECT_FLOAT_EQ(a->stateTime(), 0.0f);
    EXPECT_FLOAT_EQ(img->alpha(), 0.0f);
    img->SetAlpha(0.1f);
    a->Step(0.5f);
    // The hidden half second is not made up for: the clock reads 0.5, not 1.0.
    EXPECT_FLOAT_EQ(a->stateTime(), 0.5f);
}

}  // namespace
