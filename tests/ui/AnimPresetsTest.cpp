// The ready-made animation machines the game's screens use: the chest, panels that show and
// hide, the pulsing alert and stars popping in.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/engine/Application.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/AnimPresets.h"

namespace {

using engine::Animator;
using engine::Node;
using game::AnimPresets;

// Animators are stepped by hand: the scene is built but no frame runs.
class AnimPresetsTest : public ::testing::Test {
  protected:
    // The scene is registered with an empty builder and loaded on the first call only; later calls
    // find it loaded and add to it, so a test can make several nodes side by side. Registration
    // has to come before the load, which looks the scene up by name.
    Node* MakeNode(const std::string& name) {
        engine::Application::RegisterScene("AnimPresetsTest", [](engine::Scene&) {});
        if (!app.scene())
            app.LoadSceneNow("AnimPresetsTest");
        return app.scene()->CreateNode(name);
    }
    // GoogleTest builds a new fixture for each test, so every test starts with its own
    // Application.
    engine::Application app;
};

}  // namespace

TEST_F(AnimPresetsTest, ChestClosesSwapsAtTheEndAndOpensAgain) {
    Node* chest = MakeNode("Chest");
    Node* lid = chest->AddChild("Lid");
    Animator* a = chest->AddComponent<Animator>(
        AnimPresets::Chest("Lid", glm::vec3(0), glm::vec3(-100, 0, 0), 0.45f, 0.35f));
    // Filled by the listeners in the order they fire, so the final comparison checks both the
    // sequence and that nothing fires twice.
    std::vector<std::string> events;
    a->AddEventListener("OpenChestAudio", [&] { events.push_back("open"); });
    a->AddEventListener("CloseChestAudio", [&] { events.push_back("close"); });
    a->AddEventListener("AnimationEnd", [&] {
        events.push_back("end");
        a->SetBool("IsOpen", true);  // what the shop's swap does
    });

    // The angle carries no sign or axis: a lid at -100 degrees about x reads as 100.
    auto turned = [&] { return glm::degrees(glm::angle(lid->localRotation())); };
    a->Step(0.5f);
    EXPECT_TRUE(a->IsPlaying("OpenChest"));
    EXPECT_NEAR(turned(), 100.0f, 0.01f);

    a->SetBool("IsOpen", false);
    a->Step(0.1f);
    EXPECT_FALSE(a->IsPlaying("OpenChest"));
    // Closing turns back from -100 towards 0, not the long way round through 180.
    EXPECT_GT(turned(), 0.0f);
    // The long way round would pass through 180 and read above 100, so this upper bound is what
    // tells the two paths apart.
    EXPECT_LT(turned(), 100.0f);

    a->Step(0.3f);  // past the end of the closing clip: the swap
    // The end listener set IsOpen during the step before; this one gives the machine time to act
    // on it and enter the opening clip again.
    a->Step(0.1f);
    EXPECT_TRUE(a->IsPlaying("OpenChest"));
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "end", "open"}));
}

TEST_F(AnimPresetsTest, ShowHideByIntFadesSlidesAndSwitchesTouches) {
    Node* n = MakeNode("Element");
    auto* rt = n->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = {0, 200};
    // Has to run before the lookup below, as the test adds no CanvasGroup itself and uses the
    // pointer unchecked.
    AnimPresets::PrepareFade(n);
    auto* group = n->GetComponent<engine::CanvasGroup>();
    game::ShowHideStyle style;
    style.duration = 0.25f;
    style.slide = {0, -60};
    // Here 1 hides and -1 shows; until either is set the machine stays in Idle.
    Animator* a = n->AddComponent<Animator>(AnimPresets::ShowHideByInt("StartPlay", -1, 1, style));

    a->Step(0.1f);
    EXPECT_TRUE(a->IsPlaying("Idle"));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);  // untouched until the parameter is used

    a->SetInteger("StartPlay", 1);
    // Half of the 0.25 s duration, so the fade is caught midway; the next 0.2 s brings the total
    // to 0.325 s, past its end.
    a->Step(0.125f);
    EXPECT_TRUE(a->IsPlaying("Hide"));
    EXPECT_GT(group->alpha, 0.0f);
    EXPECT_LT(group->alpha, 1.0f);
    a->Step(0.2f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FALSE(group->interactable);
    // The slide is an offset from the resting place: 200 - 60 = 140.
    EXPECT_FLOAT_EQ(rt->Placement(false).anchoredPosition.y, 140.0f);

    a->SetInteger("StartPlay", -1);
    a->Step(0.3f);
    EXPECT_TRUE(a->IsPlaying("Show"));
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(rt->Placement(false).anchoredPosition.y, 200.0f);

    // The bool form: a panel that starts shown hides on the first false.
    Node* m = MakeNode("Reload");
    AnimPresets::PrepareFade(m);
    Animator* b = m->AddComponent<Animator>(AnimPresets::ShowHideByBool("StartPlay", true));
    b->Step(0.1f);
    EXPECT_TRUE(b->IsPlaying("Idle"));
    b->SetBool("StartPlay", false);
    // No style was passed, so this step has to outlast the default duration.
    b->Step(0.5f);
    EXPECT_TRUE(b->IsPlaying("Hide"));
    EXPECT_FLOAT_EQ(m->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
}

TEST_F(AnimPresetsTest, AlertPulsesAndStarsPopInTurn) {
    Node* clock = MakeNode("Clock");
    auto* img = clock->AddComponent<engine::Image>();
    const glm::vec4 white{1.0f}, red{1, 0, 0, 1};
    Animator* alert = clock->AddComponent<Animator>(AnimPresets::Pulse("Alert", white, red, 0.8f));
    alert->SetBool("Alert", true);
    // Half of the 0.8 s period, where the pulse peaks: the colour is fully red and the scale at
    // its largest.
    alert->Step(0.4f);
    EXPECT_TRUE(alert->IsPlaying("Alert"));
    EXPECT_EQ(img->color, red);
    EXPECT_GT(clock->localScale().x, 1.1f);
    alert->SetBool("Alert", false);
    alert->Step(0.3f);
    EXPECT_TRUE(alert->IsPlaying("Normal"));
    EXPECT_EQ(img->color, white);
    EXPECT_FLOAT_EQ(clock->localScale().x, 1.0f);

    Node* stars = MakeNode("Stars");
    Node* s1 = stars->AddChild("Star1");
    Node* s2 = stars->AddChild("Star2");
    Animator* pop =
        stars->AddComponent<Animator>(AnimPresets::PopIn("GameOver", {"Star1", "Star2"}, 0.3f));
    pop->SetTrigger("GameOver");
    // At 0.2 s the first star is growing while the second still waits at zero; by 0.7 s in all,
    // both have reached full size.
    pop->Step(0.2f);
    EXPECT_GT(s1->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(s2->localScale().x, 0.0f);
    pop->Step(0.5f);
    EXPECT_FLOAT_EQ(s1->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(s2->localScale().x, 1.0f);
}
