// The game's class-wide state: what outlives a scene change ends with the run, and what a test
// set up is gone by the next test.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/CameraShake.h"
#include "core/CoreAudio.h"
#include "lang/AutoLang.h"
#include "lang/GameSettings.h"
#include "lang/TextTarget.h"
#include "platform/engine/Application.h"
#include "platform/engine/Globals.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scene.h"
#include "session/UIController.h"

namespace game {
namespace {

// Sets two pieces of class-wide state in one scene, reads them back after changing to another,
// then reads them again once that application is gone and a new one exists.
TEST(GameGlobals, AShakeAndAPlayAgainRequestOutliveTheSceneButNotTheRun) {
    // Both scenes are empty on purpose: with no component to use up the shake, its duration can be
    // compared exactly after a frame.
    engine::Application::RegisterScene("GameGlobalsA", [](engine::Scene&) {});
    engine::Application::RegisterScene("GameGlobalsB", [](engine::Scene&) {});
    {
        engine::Application app;
        app.LoadSceneNow("GameGlobalsA");
        CameraShake::Shake(2.0f, 1.0f);
        UIController::SetGameLoadedFromSave(true);
        app.LoadSceneNow("GameGlobalsB");
        app.RunFrame();
        EXPECT_EQ(CameraShake::i_Duration, 2.0f);
        EXPECT_TRUE(UIController::gameLoadedFromSave());
    }
    // The block above has ended, so the first application is destroyed before this one is made.
    // The two must not overlap, or this would not be a new run.
    engine::Application next;
    EXPECT_EQ(CameraShake::i_Duration, 0.0f);
    EXPECT_EQ(CameraShake::percentComplete, 0.0f);
    EXPECT_FALSE(UIController::gameLoadedFromSave());
}

TEST(GameGlobals, ResettingTheProcessUndoesWhatATestSetUp) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<bool()> asAtStart;
    };
    // Static, so that the sink can count without capturing a local variable.
    static int sunk = 0;
    engine::Scene scene("GameGlobals");
    engine::Node* bare = scene.CreateNode("Bare");
    const std::vector<Case> cases = {
        {"sound sink", [] { CoreAudio::SetSink([](const CoreAudio::Request&) { ++sunk; }); },
         [] {
             // The sink is not read back directly, so a sound is played to see whether it still
             // arrives. The counter is cleared first because the check runs twice per case.
             sunk = 0;
             CoreAudio::PlayAudio(SoundEffect::Click, false);
             return sunk == 0;
         }},
        {"language override",
         [] { GameSettings::SetOverride(GameSettings::GameLanguage::Russian); },
         [] { return !GameSettings::override().has_value(); }},
        {"language file",
         [] {
             AutoLang::LoadDocument(
                 "<Settings><group id=\"G\"><string id=\"I\"><text lang=\"en\">x</text></string>"
                 "</group></Settings>",
                 "test");
         },
         [] { return !AutoLang::documentReady(); }},
        {"text finders",
         [] {
             // The finder returns a target that ignores its text; it just has to be found, which
             // makes the check on the bare node false until the reset.
             TextTarget::SetPlainTextFinder(
                 [](engine::Node&) { return TextTarget([](const std::string&) {}); });
         },
         [bare] { return !TextTarget::FindPlainText(*bare); }},
    };
    for (const Case& c : cases) {
        c.setUp();
        // The check must fail after the set-up. Otherwise a set-up without effect would let the
        // one after the reset pass and prove nothing.
        EXPECT_FALSE(c.asAtStart()) << c.what << ": the set-up changed nothing";
        engine::Globals::Reset(engine::GlobalScope::Process);
        EXPECT_TRUE(c.asAtStart()) << c.what;
    }
}

}  // namespace
}  // namespace game
