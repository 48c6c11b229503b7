// The process-wide state of the engine: a new Application starts a fresh run on the host's
// set-up, and resetting the process scope undoes the set-up too.

#include "platform/engine/Globals.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/device/Input.h"
#include "platform/engine/Application.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/Time.h"
#include "platform/render/QualitySettings.h"
#include "platform/services/GamesService.h"
#include "platform/sound/AudioListener.h"
#include "platform/sound/SoundSystem.h"
#include "platform/storage/DataPaths.h"
#include "platform/storage/Prefs.h"

namespace engine {
namespace {

InputEvent Event(InputEvent::Type type, Key key = Key::Escape) {
    InputEvent e;
    e.type = type;
    e.key = key;
    e.position = {10.0f, 10.0f};
    return e;
}

TEST(Globals, ANewApplicationStartsAFreshRunOnTheHostsSetUp) {
    Application::RegisterScene("GlobalsEmpty", [](Scene&) {});
    Random::SetSeed(99);
    // The first draw after seeding with 99, kept for the comparison at the end. Taking it moves
    // the sequence on, so the first run has to seed with 99 again.
    const float seededDraw = Random::Value();
    int stale = 0;
    {
        // The block ends this Application before the second is built, so the two never exist
        // together.
        Application first;
        first.LoadSceneNow("GlobalsEmpty");
        first.RunFrame();
        // The host's set-up...
        Prefs::SetInt("Kept", 7);
        Random::SetSeed(99);
        Input::SetScreenSize(300, 400);
        QualitySettings::SetQualityLevel(0);
        // ... and what the run left behind: a finger and a key down, a callback still waiting,
        // the last frame's overlay.
        Input::BeginFrame(
            {Event(InputEvent::Type::Down), Event(InputEvent::Type::KeyDown, Key::Q)});
        // Posted after the only frame of this run, so it is still waiting when the Application is
        // destroyed.
        Application::Post([&stale] { ++stale; });
        Gui::DrawRect({0, 0, 10, 10}, glm::vec4(1.0f));
    }
    Application second;
    // Checked before the second run has had a frame, so these values come from the change of
    // Application and not from a frame's own clearing.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Q));
    EXPECT_TRUE(Gui::commands().empty());
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::time(), 0.0f);
    second.LoadSceneNow("GlobalsEmpty");
    second.RunFrame();
    EXPECT_EQ(stale, 0) << "a callback of the earlier run ran in this one";

    EXPECT_EQ(Prefs::GetInt("Kept", 0), 7);
    // Equal only if nothing has reseeded or drawn since the first run's seeding, the new
    // Application and its frame included.
    EXPECT_EQ(Random::Value(), seededDraw);
    EXPECT_EQ(Input::screenWidth(), 300);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
}

TEST(Globals, ResettingTheProcessUndoesEachPieceOfSetUp) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<bool()> asAtStart;
    };
    // Resets before drawing, so this is the opening value of the default sequence whatever tests
    // ran earlier.
    const float firstDraw = [] {
        Globals::Reset(GlobalScope::Process);
        return Random::Value();
    }();
    // Read after the reset above, so it is the folder a reset leaves, not one an earlier test set.
    const std::string dataDir = Resources::dataDir();
    const std::vector<Case> cases = {
        {"preference store", [] { Prefs::SetInt("Money", 5); },
         [] { return Prefs::All().empty(); }},
        {"random sequence", [] { Random::SetSeed(4); },
         [firstDraw] { return Random::Value() == firstDraw; }},
        {"screen size", [] { Input::SetScreenSize(10, 20); },
         [] {
             return Input::screenWidth() == Input::kDefaultWidth &&
                    Input::screenHeight() == Input::kDefaultHeight;
         }},
        {"quality preset", [] { QualitySettings::SetQualityLevel(0); },
         [] { return QualitySettings::GetQualityLevel() == QualitySettings::kDefaultLevel; }},
        {"fixed step", [] { TimeControl::SetFixedDeltaTime(0.1f); },
         [] { return Time::fixedDeltaTime() == Time::kDefaultFixedDeltaTime; }},
        {"sound output",
         [] {
             // Two settings change here and asAtStart joins them with &&, so one changed value is
             // enough to fail it before the reset, while both must be back afterwards.
             SoundSystem::Init(SoundMode::Loopback);
             AudioListener::SetVolume(0.25f);
         },
         [] {
             return SoundSystem::mode() == SoundMode::Silent && AudioListener::volume() == 1.0f;
         }},
        // The sign-in answer waits for a frame that never comes; it must not outlive its service.
        {"games service", [] { GamesService::Get().Authenticate({}); },
         [] {
             // The cast gives null for any other kind of service, and that counts as not being
             // back at the start.
             auto* local = dynamic_cast<LocalGamesService*>(&GamesService::Get());
             return local && local->authenticateCalls() == 0;
         }},
        {"screen capture", [] { ScreenCapture::SetProvider([](CapturedImage&) { return true; }); },
         [] { return !ScreenCapture::available(); }},
        {"data folders",
         [] {
             Resources::SetDataDir("/elsewhere");
             DataPaths::SetCurrent("/elsewhere");
         },
         [dataDir] {
             return Resources::dataDir() == dataDir &&
                    DataPaths::Current() == DataPaths::DefaultDataDir();
         }},
    };
    // Each check runs twice: it must fail after setUp, or a case that changed nothing would pass
    // unnoticed, and hold after the reset. That reset also hands the next case a clean start, so
    // cases do not depend on their order.
    for (const Case& c : cases) {
        c.setUp();
        EXPECT_FALSE(c.asAtStart()) << c.what << ": the set-up changed nothing";
        Globals::Reset(GlobalScope::Process);
        EXPECT_TRUE(c.asAtStart()) << c.what;
    }
}

}  // namespace
}  // namespace engine
